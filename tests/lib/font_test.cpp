/*
 * Checks text drawing and the glyph tables against glyphs written out by hand. GlyphAt turns five
 * rows of "X" and "." into a pixel list, and the tests compare such lists with what
 * fixture::PixelsOf finds on a page after DrawText. The comparison is between vectors, so both
 * sides must stand in the same row-by-row order.
 */
#include "lib/font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "draw/view.h"
#include "support/fixture.h"

namespace {

using fixture::PixelAt;

// The ink of a glyph given as five rows of "X" and ".", placed at cell (x, y).
std::vector<PixelAt> GlyphAt(int x, int y, const std::string& rows, uint8_t c) {
  // Ink starts one pixel right of and below the cell's corner, so both counters start at 1:
  // "..X.." as the first row at (10, 20) gives the pixel (13, 21).
  std::vector<PixelAt> p;
  int l = 1;
  int k = 1;
  for (char ch : rows) {
    if (ch == ' ') {
      ++l;
      k = 1;
      continue;
    }
    if (ch == 'X') p.push_back({x + k, y + l, c});
    ++k;
  }
  return p;
}

// Sorting is needed after the join: glyphs side by side share rows, but the joined list holds the
// whole of the first glyph before the second.
std::vector<PixelAt> Join(std::vector<PixelAt> a, const std::vector<PixelAt>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return fixture::Sorted(a);
}

TEST(DrawText, TheLetterAAt1And1) {
  Page page{};
  DrawText(Clip{}, 1, 1, "A", 29, page);
  const std::vector<PixelAt> expected = {{4, 2, 29}, {3, 3, 29}, {5, 3, 29}, {3, 4, 29}, {5, 4, 29},
                                         {2, 5, 29}, {6, 5, 29}, {2, 6, 29}, {6, 6, 29}};
  EXPECT_EQ(fixture::PixelsOf(page), expected);
}

TEST(DrawText, GlyphsInTheirSixPixelCells) {
  struct Case {
    std::string text;
    std::vector<PixelAt> pixels;
  };
  const std::string a = "..X.. .X.X. .X.X. X...X X...X";
  const std::string b = "XXXX. X...X XXXX. X...X XXXX.";
  // The literal "\x02\x80" ends before the B because B is a hex digit and would be read into the
  // escape. Two cells of six pixels put that B at 10 + 2 * 6 = 22.
  const Case cases[] = {
      {"", {}},
      {"A B", Join(GlyphAt(10, 20, a, 5), GlyphAt(22, 20, b, 5))},
      {"+", fixture::Sorted(GlyphAt(10, 20, "..X.. ..X.. XXXXX ..X.. ..X..", 5))},
      {",", fixture::Sorted(GlyphAt(10, 20, "..... ..... ..... ..X.. .XX..", 5))},
      {std::string(1, '\0'), fixture::Sorted(GlyphAt(10, 20, "XXXXX XXXXX XXXXX XXXXX XXXXX", 5))},
      {"\x01", fixture::Sorted(GlyphAt(10, 20, ".XXXX XX..X X.... X.XX. .XXXX", 5))},
      {"\x1b", fixture::Sorted(GlyphAt(10, 20, "..X.. .XX.. XXXXX .XX.. ..X..", 5))},
      {"\x84", fixture::Sorted(GlyphAt(10, 20, ".X.X. ..... .XX.X X..XX .XX.X", 5))},
      {"0", fixture::Sorted(GlyphAt(10, 20, ".XXX. X..XX X.X.X XX..X .XXX.", 5))},
      {"-", fixture::Sorted(GlyphAt(10, 20, "..... ..... XXXXX ..... .....", 5))},
      // Characters without a glyph draw nothing but take their cells.
      {"\x02\x80"
       "B",
       fixture::Sorted(GlyphAt(22, 20, b, 5))},
      // The 44th character: its offset 258 is held in 8 bits as 2.
      {std::string(43, ' ') + "A", fixture::Sorted(GlyphAt(12, 20, a, 5))},
  };
  for (const Case& c : cases) {
    Page page{};
    DrawText(Clip{}, 10, 20, c.text, 5, page);
    EXPECT_EQ(fixture::PixelsOf(page), c.pixels) << "text of " << c.text.size() << " characters";
  }
}

TEST(DrawText, OnlyInkIsWrittenAndTheClipWindowApplies) {
  Page page = fixture::FilledPage(3);
  // The window ends at column 279 and the E's ink covers 276 to 280, so its top and bottom rows
  // each lose a pixel.
  const Clip play{0, 0, BattleViewRight, ScreenHeight - 1};
  DrawText(play, 275, 10, "E", 29, page);
  std::vector<PixelAt> expected;
  for (const PixelAt& p : GlyphAt(275, 10, "XXXXX X.... XXXX. X.... XXXXX", 29)) {
    if (p.X <= BattleViewRight) expected.push_back(p);
  }
  EXPECT_EQ(fixture::PixelsOf(page, 3), fixture::Sorted(expected));
}

TEST(FontTables, EveryCharacterHasOneGlyphOfInkBytes) {
  std::set<uint8_t> chars;
  // Both tables are read from index 1. An insert whose second is false means that two glyphs claim
  // the same character.
  for (int j = 1; j <= FontGlyphCount; ++j) {
    EXPECT_TRUE(chars.insert(FontChars[j]).second) << "glyph " << j;
    for (uint8_t b : FontGlyphs[j])
      EXPECT_LE(b, 1) << "glyph " << j;
  }
  const std::string printable =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?.,: "
      "-+*/=\\|><)(][%#$^@'&_\"~";
  for (char ch : printable)
    EXPECT_EQ(chars.count(static_cast<uint8_t>(ch)), 1u) << ch;
  for (int code : {0x00, 0x01, 0x03, 0x18, 0x19, 0x1A, 0x1B, 0x81, 0x84, 0x8E, 0x94, 0x99, 0x9A}) {
    EXPECT_EQ(chars.count(static_cast<uint8_t>(code)), 1u) << code;
  }
}

}  // namespace
