/*
 * Checks how single colours and whole palette files reach the colour table of the emulated PC.
 * PaletteFile builds a file of a chosen length, a Dos object over a temporary directory serves it
 * to LoadPalette, and ExpectColour reads the table back. A short or missing file is expected as a
 * RunError with its code.
 */
#include "lib/gl_fade.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lib/gl_vgr.h"
#include "platform/headless/headless.h"
#include "support/fixture.h"

namespace {

// A palette file: a header of the given byte, then colour i = (i % 64, 63 - i % 64, i / 4).
std::vector<uint8_t> PaletteFile(size_t length, uint8_t headerByte) {
  std::vector<uint8_t> b(60, headerByte);
  for (int i = 0; i < 256; ++i) {
    b.push_back(static_cast<uint8_t>(i % 64));
    b.push_back(static_cast<uint8_t>(63 - i % 64));
    b.push_back(static_cast<uint8_t>(i / 4));
  }
  // Header and colours take 60 + 256 * 3 = 828 bytes. A smaller length cuts the last colours
  // short, and a larger one adds filler after them.
  b.resize(length, 0x3F);
  return b;
}

// The backend must be declared before pc, as members are built in the order of declaration and pc
// is built from it.
struct Machine {
  HeadlessBackend backend{true};
  PC pc{backend};
  std::ostringstream out;
};

void ExpectColour(const PC& pc, int i, int r, int g, int b) {
  EXPECT_EQ(pc.Colours()[i * 3], r) << "colour " << i;
  EXPECT_EQ(pc.Colours()[i * 3 + 1], g) << "colour " << i;
  EXPECT_EQ(pc.Colours()[i * 3 + 2], b) << "colour " << i;
}

TEST(SetColor, SetsOneEntryOfTheColourTable) {
  Machine m;
  SetGraphicsMode(m.pc);
  // A copy of the table, taken so that the other 255 colours can be compared after the change.
  ColourTable before = m.pc.Colours();
  SetColor(m.pc, 200, 1, 2, 63);
  ExpectColour(m.pc, 200, 1, 2, 63);
  for (int i = 0; i < 768; ++i) {
    if (i / 3 != 200) {
      EXPECT_EQ(m.pc.Colours()[i], before[i]) << i;
    }
  }
}

TEST(LoadPalette, FilesOfAtLeast828BytesSetAll256ColoursAndTheHeaderIsIgnored) {
  struct Case {
    size_t length;
    uint8_t header;
  };
  for (const Case c : {Case{828, 0x00}, Case{828, 0xFF}, Case{1000, 0x55}}) {
    Machine m;
    const auto dir = fixture::TempDir(std::string("palette-") + std::to_string(c.length) +
                                      std::string("-") + std::to_string(c.header));
    fixture::WriteBytes(dir / "game2.pal", PaletteFile(c.length, c.header));
    Dos dos(dir, m.out, "");
    SetGraphicsMode(m.pc);
    LoadPalette(m.pc, dos, "game2.pal");
    for (int i = 0; i < 256; ++i)
      ExpectColour(m.pc, i, i % 64, 63 - i % 64, i / 4);
  }
}

TEST(LoadPalette, A827ByteFileSetsColours0To254AndStopsWithError100) {
  Machine m;
  const auto dir = fixture::TempDir("palette-short");
  fixture::WriteBytes(dir / "game2.pal", PaletteFile(827, 0));
  Dos dos(dir, m.out, "");
  SetGraphicsMode(m.pc);
  // At 827 bytes the file lacks the blue of colour 255. The marker 7, 8, 9 must survive, which
  // shows that a colour is set after its three bytes have been read, not byte by byte.
  SetColor(m.pc, 255, 7, 8, 9);
  try {
    LoadPalette(m.pc, dos, "game2.pal");
    FAIL() << "no run-time error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.Code, 100);
  }
  for (int i = 0; i < 255; ++i)
    ExpectColour(m.pc, i, i % 64, 63 - i % 64, i / 4);
  ExpectColour(m.pc, 255, 7, 8, 9);
}

TEST(LoadPalette, AMissingFileIsError2) {
  Machine m;
  const auto dir = fixture::TempDir("palette-missing");
  Dos dos(dir, m.out, "");
  try {
    LoadPalette(m.pc, dos, "game2.pal");
    FAIL() << "no run-time error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.Code, 2);
  }
}

}  // namespace
