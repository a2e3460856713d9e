/*
 * Loads frames from small files into an animation store and compares what is drawn, pixel by
 * pixel, with expected pictures. Frames writes each file and passes it to V2DLoadFrame, which
 * picks the slot; that slot number then goes to Draw, which draws on an empty page and collects
 * the coloured pixels and the spans. Slots and pixel positions both count from 1. The load tests
 * go to the limits of 99 frames and 65535 pixels: a frame too many is ignored, while pixels too
 * many raise a CapacityStop.
 */
#include "sprites/v2d.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/fixture.h"

namespace {

using fixture::PixelAt;

// dir and out stand before dos, which is built from them, and the store is allocated before a
// first load can reach it.
struct Frames {
  explicit Frames(const std::string& name) : dir(fixture::TempDir(name)), dos(dir, out, "") {
    V2DAllocate(v);
  }
  uint8_t Load(int width, int height, const std::vector<uint8_t>& pixels) {
    const std::string file = std::string("f") + std::to_string(++files) + ".ep";
    fixture::WriteBytes(dir / file, fixture::EpFile(width, height, pixels));
    // V2DLoadFrame fills in the slot it chose. Slots begin at 1, so a 0 coming back means that
    // none was given.
    uint8_t slot = 0;
    V2DLoadFrame(v, dos, file, slot);
    return slot;
  }
  std::filesystem::path dir;
  std::ostringstream out;
  Dos dos;
  V2D v;
  int files = 0;
};

struct Drawn {
  std::vector<PixelAt> pixels;
  // No frame passed through Draw in these tests is this large, so 999 shows that the spans were
  // left alone.
  uint16_t spanX = 999;
  uint16_t spanY = 999;
};

Drawn Draw(const Frames& f, double x, double y, uint16_t slot, uint8_t h, uint8_t v, uint8_t o) {
  Page page{};
  Drawn d;
  V2DDrawFrame(f.v, Clip{}, x, y, slot, h, v, o, d.spanX, d.spanY, page);
  d.pixels = fixture::PixelsOf(page);
  return d;
}

// A small picture given as rows of colour digits, placed with its top left at (x, y).
std::vector<PixelAt> Grid(int x, int y, const std::vector<std::string>& rows) {
  std::vector<PixelAt> p;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) {
      // Digit 0 marks a transparent pixel, which leaves no entry in the list.
      if (rows[r][c] != '0') {
        p.push_back({x + static_cast<int>(c), y + static_cast<int>(r),
                     static_cast<uint8_t>(rows[r][c] - '0')});
      }
    }
  }
  return fixture::Sorted(p);
}

TEST(V2DDrawFrame, TheEightOrientations) {
  Frames f("v2d-orient");
  // Stored:  1 2 3
  //          4 5 6
  const uint8_t slot = f.Load(3, 2, {1, 2, 3, 4, 5, 6});
  // Odd orientations keep the stored width and height, even ones swap them. 5 is 1 mirrored left
  // to right and 7 is 1 upside down; 6 is 2 upside down and 8 is 4 upside down.
  struct Case {
    uint8_t orientation;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {1, {"123", "456"}}, {2, {"41", "52", "63"}},  // a quarter turn clockwise
      {3, {"654", "321"}}, {4, {"36", "25", "14"}},  // a quarter turn anticlockwise
      {5, {"321", "654"}}, {6, {"63", "52", "41"}}, {7, {"456", "123"}}, {8, {"14", "25", "36"}},
  };
  for (const Case& c : cases) {
    // Alignment 255 both ways keeps the top left corner at (10, 20) however the frame is turned.
    Drawn d = Draw(f, 10, 20, slot, 255, 255, c.orientation);
    EXPECT_EQ(d.pixels, Grid(10, 20, c.rows)) << "orientation " << int{c.orientation};
    const bool turned = c.orientation % 2 == 0;
    EXPECT_EQ(d.spanX, turned ? 1 : 2);
    EXPECT_EQ(d.spanY, turned ? 2 : 1);
  }
}

TEST(V2DDrawFrame, AlignmentsPlaceTheFrameAroundItsPosition) {
  Frames f("v2d-align");
  // 5 x 3 with its top-left pixel 1 and its bottom-right pixel 2.
  const uint8_t slot = f.Load(5, 3, {1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2});
  struct Case {
    double x, y;
    uint8_t h, v;
    int left, top;
  };
  // Centring takes half the span from the rounded position: 101 - 4 / 2 = 99 and 50 - 2 / 2 = 49.
  // Halves round away from zero, -0.5 to -1 and 10.5 to 11, unlike the rotated drawing, where they
  // go to the even neighbour.
  const Case cases[] = {
      {100.5, 50, 0, 0, 99, 49},     // centred; 100.5 rounds to 101
      {100, 50, 1, 1, 96, 48},       // right and bottom edges at the position
      {100, 50, 255, 255, 100, 50},  // left and top edges at the position
      {100, 50, 7, 0, 100, 49},      // any other value: left edge
      {-0.5, 10.5, 255, 255, -1, 11},
  };
  for (const Case& c : cases) {
    Drawn d = Draw(f, c.x, c.y, slot, c.h, c.v, 1);
    std::vector<PixelAt> expected;
    for (int r = 0; r < 3; ++r) {
      for (int col = 0; col < 5; ++col) {
        const int x = c.left + col;
        const int y = c.top + r;
        // In the last case the left column falls at -1 and is clipped, but the span is still the
        // full 4.
        if (x < 0 || y < 0) continue;
        const uint8_t colour = r == 0 && col == 0 ? 1 : (r == 2 && col == 4 ? 2 : 3);
        expected.push_back({x, y, colour});
      }
    }
    EXPECT_EQ(d.pixels, expected) << c.x << ", " << c.y << " aligned " << int{c.h} << "/"
                                  << int{c.v};
    EXPECT_EQ(d.spanX, 4);
    EXPECT_EQ(d.spanY, 2);
  }
  // Turned, the spans swap and the stored top-left pixel lands at the top-right corner.
  Drawn turned = Draw(f, 100.5, 50, slot, 0, 0, 2);
  EXPECT_EQ(turned.spanX, 2);
  EXPECT_EQ(turned.spanY, 4);
  // The left edge is 101 - 2 / 2 = 100 and the top 50 - 4 / 2 = 48, which puts the right edge at
  // 102.
  EXPECT_EQ(turned.pixels.front(), (PixelAt{100, 48, 3}));
  EXPECT_NE(std::find(turned.pixels.begin(), turned.pixels.end(), PixelAt{102, 48, 1}),
            turned.pixels.end());
}

TEST(V2DDrawFrame, TransparentPixelsAndUnknownOrientationsDrawNothing) {
  Frames f("v2d-nothing");
  const uint8_t slot = f.Load(2, 2, {0, 7, 0, 0});
  Drawn d = Draw(f, 30, 30, slot, 255, 255, 1);
  EXPECT_EQ(d.pixels, (std::vector<PixelAt>{{31, 30, 7}}));
  // 0 and 9 are the nearest values outside 1 to 8, and 255 is the largest the type holds.
  for (uint8_t o : {uint8_t{0}, uint8_t{9}, uint8_t{255}}) {
    Drawn none = Draw(f, 30, 30, slot, 0, 0, o);
    EXPECT_TRUE(none.pixels.empty());
    EXPECT_EQ(none.spanX, 999);  // the spans are left as they were
    EXPECT_EQ(none.spanY, 999);
  }
  // A slot that holds no frame draws nothing.
  Drawn empty = Draw(f, 30, 30, 2, 0, 0, 1);
  EXPECT_TRUE(empty.pixels.empty());
  EXPECT_EQ(empty.spanX, 999);
}

TEST(V2DLoadFrame, SlotsAndPixelsFollowOneAnother) {
  Frames f("v2d-load");
  int total = 0;
  for (int i = 1; i <= 13; ++i) {
    // Sizes run 4, 5, 6, 7, 3 and round again, so a start is right only if the real areas before
    // it were added up: frame 2 starts at 1 + 16 = 17. The 13 frames take 347 pixels.
    const int size = 3 + i % 5;
    EXPECT_EQ(f.Load(size, size, std::vector<uint8_t>(static_cast<size_t>(size * size), 9)), i);
    EXPECT_EQ(f.v.FrameStart[i], 1 + total);
    EXPECT_EQ(f.v.FrameMaxX[i], size - 1);
    total += size * size;
  }
  EXPECT_EQ(f.v.NextFrameSlot, 14);
  EXPECT_EQ(f.v.NextFramePixel, static_cast<uint32_t>(1 + total));
}

TEST(V2DLoadFrame, AHundredthLoadIsIgnoredSilently) {
  Frames f("v2d-100");
  // With one pixel per frame the slots run out while the pixel store is still almost empty.
  for (int i = 1; i <= 99; ++i)
    ASSERT_EQ(f.Load(1, 1, {1}), i);
  // The marker 77 has to survive, as an ignored load hands out no slot.
  uint8_t slot = 77;
  V2DLoadFrame(f.v, f.dos, "missing.ep", slot);  // not even opened
  EXPECT_EQ(slot, 77);
  EXPECT_EQ(f.v.NextFrameSlot, 100);
  EXPECT_EQ(f.v.NextFramePixel, 100u);
}

TEST(V2DLoadFrame, FileFailuresAreRunTimeErrors) {
  Frames f("v2d-fail");
  std::vector<uint8_t> shortFile = fixture::SolidEp(3, 3, 1);
  shortFile.pop_back();
  fixture::WriteBytes(f.dir / "short.ep", shortFile);
  for (const auto& [file, code] : {std::pair{"short.ep", 100}, std::pair{"none.ep", 2}}) {
    uint8_t slot = 0;
    try {
      V2DLoadFrame(f.v, f.dos, file, slot);
      ADD_FAILURE() << file << ": no run-time error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.Code, code) << file;
    }
  }
}

TEST(V2DLoadFrame, PixelsBeyondTheStoreStopWithAMessage) {
  Frames f("v2d-full");
  // 255 x 257 = 65535 pixels: the store is exactly full, and the frame draws.
  ASSERT_EQ(f.Load(255, 257, std::vector<uint8_t>(65535, 4)), 1);
  // The next free position, 65535 + 1, no longer fits in 16 bits, so the counter has to be wider.
  EXPECT_EQ(f.v.NextFramePixel, 65536u);
  Page page{};
  uint16_t sx = 0, sy = 0;
  V2DDrawFrame(f.v, Clip{}, 0, 0, 1, 255, 255, 1, sx, sy, page);
  // Column 254 is the last of the 255. In row 199 it comes from position 1 + 199 * 255 + 254 =
  // 51000 of the store, so this also checks positions above 32767.
  EXPECT_EQ(page[199 * ScreenWidth + 254], 4);
  EXPECT_EQ(page[199 * ScreenWidth + 255], 0);

  fixture::WriteBytes(f.dir / "ep" / "b2boom2.ep", fixture::SolidEp(1, 1, 5));
  uint8_t slot = 0;
  try {
    V2DLoadFrame(f.v, f.dos, "ep\\b2boom2.ep", slot);
    FAIL() << "no stop";
  } catch (const CapacityStop& stop) {
    EXPECT_EQ(stop.Message, "Too many animation pixels in ep\\b2boom2.ep: the store holds 65535");
  }
  // The refused frame takes no slot.
  EXPECT_EQ(f.v.NextFrameSlot, 2);

  Frames g("v2d-too-big");
  // 65536 pixels are one too many even for an empty store, and a 16-bit product would make them 0.
  fixture::WriteBytes(g.dir / "big.ep", fixture::SolidEp(256, 256, 1));
  try {
    V2DLoadFrame(g.v, g.dos, "big.ep", slot);
    FAIL() << "no stop";
  } catch (const CapacityStop& stop) {
    EXPECT_EQ(stop.Message, "Too many animation pixels in big.ep: the store holds 65535");
  }
}

}  // namespace
