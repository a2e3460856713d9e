/*
 * Checks the status lines and the mouse cursor by comparing pages pixel by pixel. The expected
 * status page is built with DrawText itself, so those tests pin texts, places and colour, and a
 * few glyph pixels are checked directly; the cursor is compared with a shape listed by hand.
 * MouseAt supplies the mouse registers both drawing calls read.
 */
#include "shell/overlay.h"

#include <gtest/gtest.h>

#include "lib/font.h"
#include "support/fixture.h"

namespace {

using fixture::PixelAt;

// The right edge is the battle view's, not the screen's, so the cursor tests can see that drawing
// over the panel leaves ClipRight as it was.
const Clip kPlay{0, 0, BattleViewRight, ScreenHeight - 1};

// CX takes the column and DX the row in page pixels, not doubled: MouseAt(100, 50) puts the
// cursor's tip at (100, 50).
MouseRegs MouseAt(int x, int y) {
  MouseRegs m;
  m.MouseAX = 3;
  m.MouseCX = static_cast<uint16_t>(x);
  m.MouseDX = static_cast<uint16_t>(y);
  return m;
}

TEST(DrawStatusOverlay, FiveLinesWithTheWorldPositionUnderTheMouse) {
  Page page = fixture::FilledPage(3);
  // The world position is the view's corner plus the mouse: -300 + 100 gives m3 -200, and 20 + 50
  // gives m4 70.
  DrawStatusOverlay(page, kPlay, 1234, 36, MouseAt(100, 50), View{-300, 20}, 1);
  // The five texts as DrawText sets them, one row of cells each.
  Page expected = fixture::FilledPage(3);
  DrawText(kPlay, 1, 1, "Verbl. Zeit: 1234", 29, expected);
  DrawText(kPlay, 1, 8, "        FPS: 36", 29, expected);
  DrawText(kPlay, 1, 16, "m3: -200", 29, expected);
  DrawText(kPlay, 1, 24, "m4: 70", 29, expected);
  DrawText(kPlay, 1, 40, "key: \x01", 29, expected);
  EXPECT_EQ(fixture::PixelsOf(page, 3), fixture::PixelsOf(expected, 3));

  // The colons of the first two labels stand one above the other (cell 11, ink column 3).
  EXPECT_EQ(page[3 * ScreenWidth + 1 + 66 + 3], 29);
  // Cells are 6 pixels wide, so cell 11 starts 66 after the left margin of 1. The lines start at
  // rows 1 and 8, which puts both dots two rows below the top of their line.
  EXPECT_EQ(page[10 * ScreenWidth + 1 + 66 + 3], 29);
  // The glyph of code 01h after "key: ", in cell 5: its top row is .XXXX.
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(page[41 * ScreenWidth + 1 + 30 + k], k == 1 ? 3 : 29) << k;
  // Row 32 stays empty, and nothing lies below row 45.
  for (const PixelAt& p : fixture::PixelsOf(page, 3)) {
    EXPECT_TRUE(p.Y < 32 || p.Y > 37) << p.X << ", " << p.Y;
    EXPECT_LE(p.Y, 45);
  }
}

TEST(DrawStatusOverlay, NumbersOfEveryWidthAndSign) {
  struct Case {
    int32_t idle;
    uint16_t fps;
    int mouseX, mouseY;
    View view;
    uint8_t key;
    const char* m3;
    const char* m4;
    const char* idleText;
  };
  // The second case takes the sums to the ends of 32 bits without leaving them: -2147483648 + 279
  // is -2147483369, and 2147483000 + 199 is 2147483199. The lowest value is written as -2147483647
  // - 1 because 2147483648 does not fit an int.
  const Case cases[] = {
      {0, 0, 0, 0, View{0, 0}, 's', "m3: 0", "m4: 0", "Verbl. Zeit: 0"},
      {2147483647, 65535, 279, 199, View{-2147483647 - 1, 2147483000}, 0x1B, "m3: -2147483369",
       "m4: 2147483199", "Verbl. Zeit: 2147483647"},
  };
  for (const Case& c : cases) {
    Page page{};
    DrawStatusOverlay(page, kPlay, c.idle, c.fps, MouseAt(c.mouseX, c.mouseY), c.view, c.key);
    Page expected{};
    DrawText(kPlay, 1, 1, c.idleText, 29, expected);
    DrawText(kPlay, 1, 8, "        FPS: " + std::to_string(c.fps), 29, expected);
    DrawText(kPlay, 1, 16, c.m3, 29, expected);
    DrawText(kPlay, 1, 24, c.m4, 29, expected);
    // The cast appends the key as one character; std::to_string would write its number instead.
    DrawText(kPlay, 1, 40, std::string("key: ") + static_cast<char>(c.key), 29, expected);
    EXPECT_EQ(page, expected) << c.m3;
  }
}

// The arrow head at (100, 50): two sides in c, the base in c - 1.
std::vector<PixelAt> CursorAt100And50(uint8_t c) {
  // The pairs are offsets from the tip, column first. side2 is side1 with the two swapped, so the
  // head is symmetrical about the diagonal.
  const int side1[11][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3},
                            {6, 4}, {7, 4}, {8, 5}, {9, 5}, {10, 6}};
  const int side2[11][2] = {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5},
                            {4, 6}, {4, 7}, {5, 8}, {5, 9}, {6, 10}};
  const int base[5][2] = {{6, 10}, {7, 9}, {8, 8}, {9, 7}, {10, 6}};
  Page page{};
  for (auto& p : side1)
    page[static_cast<size_t>((50 + p[1]) * ScreenWidth + 100 + p[0])] = c;
  for (auto& p : side2)
    page[static_cast<size_t>((50 + p[1]) * ScreenWidth + 100 + p[0])] = c;
  // The base is set last because it shares (10, 6) and (6, 10) with the ends of the sides, and
  // there its colour c - 1 has to win.
  for (auto& p : base) {
    page[static_cast<size_t>((50 + p[1]) * ScreenWidth + 100 + p[0])] = static_cast<uint8_t>(c - 1);
  }
  return fixture::PixelsOf(page);
}

TEST(DrawMouseCursor, TheColourTellsWhatTheMousePointsAt) {
  struct Case {
    uint8_t kind;
    uint8_t colour;
  };
  const Case cases[] = {{1, 26}, {2, 30}, {3, 20}, {4, 6}, {200, 6}};
  for (const Case& c : cases) {
    Page page{};
    Clip clip = kPlay;
    Overlay overlay{c.kind};
    DrawMouseCursor(page, clip, overlay, MouseAt(100, 50));
    EXPECT_EQ(fixture::PixelsOf(page), CursorAt100And50(c.colour)) << int{c.kind};
    // A kind counts for one drawing: afterwards it is back at 1, so it has to be set again before
    // the next one. The hidden cursor's 0 below is left alone.
    EXPECT_EQ(overlay.CursorKind, 1);
    EXPECT_EQ(clip.ClipRight, BattleViewRight);
  }
  Page page{};
  Clip clip = kPlay;
  Overlay hidden{0};
  DrawMouseCursor(page, clip, hidden, MouseAt(100, 50));
  EXPECT_TRUE(fixture::PixelsOf(page).empty());
  EXPECT_EQ(hidden.CursorKind, 0);
}

TEST(DrawMouseCursor, OverThePanelAndCutAtTheScreenEdges) {
  Page page{};
  Clip clip = kPlay;
  Overlay overlay;
  DrawMouseCursor(page, clip, overlay, MouseAt(315, 195));
  // From the tip at (315, 195) only offsets up to 4 stay on the page: (4, 2) lands on column 319,
  // while (5, 3) and (3, 5) fall outside. The whole base is cut off. Colour 26 shows that a new
  // Overlay starts with kind 1.
  const std::vector<PixelAt> expected = {{315, 195, 26}, {316, 196, 26}, {317, 196, 26},
                                         {316, 197, 26}, {318, 197, 26}, {319, 197, 26},
                                         {317, 198, 26}, {317, 199, 26}};
  EXPECT_EQ(fixture::PixelsOf(page), expected);
  EXPECT_EQ(clip.ClipRight, BattleViewRight);
}

}  // namespace
