/*
 * Checks what the host draws on an RGB picture by reading pixels back: a palette screen turned
 * into RGB, text laid out in six-pixel cells, blended rectangles, and the help card. The expected
 * pixels are worked out by hand, and drawing that runs over an edge has to be cut there. The card
 * tests take the box and the entries from the card's own functions, then compare the drawn picture
 * with an untouched copy.
 */
#include "platform/session/host_picture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/session/help_card.h"

namespace {

constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kInk = Rgb(255, 0, 0);

std::set<std::pair<int, int>> InkOf(const RgbPicture& pic, uint32_t colour) {
  std::set<std::pair<int, int>> ink;
  for (int y = 0; y < PictureHeight; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      if (pic[static_cast<size_t>(y * PictureWidth + x)] == colour) ink.insert({x, y});
    }
  }
  return ink;
}

TEST(HostPicture, TheScreenInTheColoursInForce) {
  Page screen{};
  screen[0] = 1;
  screen[63999] = 255;
  ColourTable colours{};
  colours[3] = 63;  // colour 1: red at full
  colours[4] = 32;
  colours[765] = 1;  // colour 255
  colours[767] = 62;
  RgbPicture out;
  ScreenToRgb(screen, colours, out);
  // Palette levels run from 0 to 63 and widen to 0 to 255: 32 gives 130 (32 * 255 / 63 = 129.5,
  // rounded) and 62 gives 251. A bare shift left by two would give 128 and 248.
  EXPECT_EQ(out[0], Rgb(255, 130, 0));
  EXPECT_EQ(out[1], kBlack);
  EXPECT_EQ(out[63999], Rgb(4, 0, 251));
}

TEST(HostPicture, TextInTheGamesFontCellByCell) {
  RgbPicture pic;
  pic.fill(kBlack);
  // "1" is a column at the cell's right; the dashes are the middle row of the
  // next cells; a character without a glyph keeps its cell blank.
  DrawHostText(pic, 10, 20, "1\u2014\u00e9-", kInk);
  std::set<std::pair<int, int>> expected;
  for (int y = 21; y <= 25; ++y)
    expected.insert({15, y});
  for (int x = 17; x <= 21; ++x)
    expected.insert({x, 23});
  for (int x = 29; x <= 33; ++x)
    expected.insert({x, 23});
  EXPECT_EQ(InkOf(pic, kInk), expected);
  // Four characters of six pixels each, though the string is seven bytes of UTF-8; the one without
  // a glyph still takes its full width.
  EXPECT_EQ(HostTextWidth("1\u2014\u00e9-"), 24);

  // Cut at the picture's edges.
  pic.fill(kBlack);
  DrawHostText(pic, 314, 197, "11", kInk);  // the first column's foot, the second not at all
  EXPECT_EQ(InkOf(pic, kInk), (std::set<std::pair<int, int>>{{319, 198}, {319, 199}}));
}

TEST(HostPicture, RectanglesBlendAndAreCutAtTheEdges) {
  RgbPicture pic;
  pic.fill(Rgb(0, 0, 200));
  // What is left after the cut is x 0 to 4 and y 0 to 2. At weight 128 of 256, 255 / 2 = 127.5
  // drops to 127 and blue 200 + 55 / 2 = 227.5 drops to 227.
  FillRect(pic, -5, -5, 10, 8, Rgb(255, 255, 255), 128);
  EXPECT_EQ(pic[0], Rgb(127, 127, 227));
  EXPECT_EQ(pic[4 + 2 * PictureWidth], Rgb(127, 127, 227));
  EXPECT_EQ(pic[5], Rgb(0, 0, 200));
  EXPECT_EQ(pic[3 * PictureWidth], Rgb(0, 0, 200));
  FillRect(pic, 318, 198, 10, 10, kInk);
  EXPECT_EQ(InkOf(pic, kInk).size(), 4u);
}

TEST(HelpCard, AHostWithoutGifsListsTheSameKeysWithoutTheGif) {
  const auto withGifs = HelpCardEntries(true);
  const auto without = HelpCardEntries(false);
  ASSERT_EQ(withGifs.size(), without.size());
  int differing = 0;
  for (size_t i = 0; i < without.size(); ++i) {
    EXPECT_STREQ(without[i].Input, withGifs[i].Input);
    EXPECT_EQ(std::string(without[i].Effect).find("GIF"), std::string::npos) << without[i].Effect;
    differing += std::string(without[i].Effect) != withGifs[i].Effect;
  }
  // Exactly one row may change its words; none would mean the flag had no effect.
  EXPECT_EQ(differing, 1);
  RgbPicture a{};
  RgbPicture b{};
  DrawHelpCard(a, true);
  DrawHelpCard(b, false);
  EXPECT_NE(a, b) << "the card shows which";
}

TEST(HelpCard, EveryLineFitsInsideTheCardAndTheCardInsideThePicture) {
  HelpCardBox b = HelpCardPlace();
  EXPECT_GE(b.X, 0);
  EXPECT_GE(b.Y, 0);
  EXPECT_LE(b.X + b.W, PictureWidth);
  EXPECT_LE(b.Y + b.H, PictureHeight);
  EXPECT_LE(HostTextWidth(HelpCardTitle), b.W - 12);
  EXPECT_LE(HostTextWidth(HelpCardFooter), b.W - 12);
  for (const HelpEntry& e : HelpCardEntries()) {
    // Thirteen cells for the input and one left blank, so the effect starts at 14 * 6 = 84 pixels.
    EXPECT_LE(HostTextWidth(e.Input), 13 * 6) << e.Input;
    EXPECT_LE(14 * 6 + HostTextWidth(e.Effect), b.W - 12) << e.Effect;
  }

  // Drawn, it changes the picture inside its box only, and every pixel there.
  RgbPicture game;
  game.fill(Rgb(90, 200, 90));
  RgbPicture pic = game;
  DrawHelpCard(pic);
  for (int y = 0; y < PictureHeight; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      size_t i = static_cast<size_t>(y * PictureWidth + x);
      bool inside = x >= b.X && x < b.X + b.W && y >= b.Y && y < b.Y + b.H;
      ASSERT_EQ(pic[i] != game[i], inside) << x << ", " << y;
    }
  }
}

}  // namespace
