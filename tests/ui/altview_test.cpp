/*
 * Drives the map shown while Alt is held: the tests place ships or set the view and mouse, run
 * frames and read back pixels, markers and orders. Battle position (0, 0) lies at screen (139,
 * 100), and MapScale tells how many battle units one pixel covers. At the starting scale of 9, a
 * ship at (90, 45) therefore appears at (149, 105). Mouse positions go through the same mapping
 * backwards to become a new view or a move order.
 */
#include "ui/altview.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/ui_game.h"
#include "ui/orders.h"

namespace {

using uitest::LeftButton;
using uitest::RightButton;
using uitest::UiGame;

// One frame of the map: Alt held.
void MapFrame(UiGame& u) {
  u.Keys(KeyFlagAlt);
  u.Frame();
}

// The view starts at (0, 0) and covers 280 by 200, so its far corner is 139 + 280 div 9 = 170 and
// 100 + 200 div 9 = 122. The scan takes in a five-pixel margin to show that nothing is drawn
// outside or within the outline.
TEST(AltView, ViewRectangleAtTheStart) {
  UiGame u("rect");
  MapFrame(u);
  for (int y = 95; y <= 127; ++y) {
    for (int x = 134; x <= 175; ++x) {
      const bool side = (x == 139 || x == 170) && y >= 100 && y <= 122;
      const bool topBottom = (y == 100 || y == 122) && x >= 139 && x <= 170;
      EXPECT_EQ(u.Pixel(x, y), side || topBottom ? 8 : 0) << x << ", " << y;
    }
  }
}

// Each corner is divided by the scale separately. For the view (-100, -50), -100 div 9 gives -11
// and so column 128; rounding down would give -12 and column 127.
TEST(AltView, ViewRectangleFollowsTheViewAndTheScale) {
  struct Case {
    int32_t viewX, viewY;
    uint16_t scale;
    int l, t, r, b;
  };
  const Case cases[] = {
      {0, 0, 1, 139, 100, 419, 300},        // full size: 280 by 200, cut by the clip
      {900, -450, 9, 239, 50, 270, 73},     // (900 + 280) div 9 = 131, -250 div 9 = -27
      {-100, -50, 9, 128, 95, 159, 116},    // division truncates towards zero
      {-1000, 0, 100, 129, 100, 132, 102},  // -1000 div 100 = -10; -720 div 100 = -7
  };
  for (const Case& c : cases) {
    UiGame u("rect" + std::to_string(c.viewX) + "_" + std::to_string(c.scale));
    u.g().view = {c.viewX, c.viewY};
    u.g().alt.MapScale = c.scale;
    MapFrame(u);
    EXPECT_EQ(u.Pixel(c.l, c.t), 8) << c.viewX;
    // The full-size rectangle ends at row 300, so its left side is read at the last screen row
    // instead.
    EXPECT_EQ(u.Pixel(c.l, std::min(c.b, 199)), 8) << c.viewX;
    // A right side beyond the battle view is clipped away, which leaves no corner there to read.
    if (c.r <= BattleViewRight) {
      EXPECT_EQ(u.Pixel(c.r, c.t), 8) << c.viewX;
      EXPECT_EQ(u.Pixel(c.r, c.b), 8) << c.viewX;
      EXPECT_EQ(u.Pixel(c.r + 1, c.t), 0) << c.viewX;
    }
    // The pixels just outside and just inside the corner must stay empty: the outline is one pixel
    // thick.
    EXPECT_EQ(u.Pixel(c.l - 1, c.t), 0) << c.viewX;
    EXPECT_EQ(u.Pixel(c.l + 1, c.t + 1), 0) << c.viewX;
  }
}

// The points read back all lie off the view rectangle's outline, which is drawn in the same frame.
// Side 1 shows as 30, side 2 as 20 and a bolt as 170; for the projectiles it is the first weapon's
// type that decides whether they appear.
TEST(AltView, CraftsAreOnePixelInTheirSideColour) {
  UiGame u("crafts");
  u.Ship(1, 900, -450);  // (139 + 100, -50 + 100)
  u.Ship(2, -4.5, 4.5);  // halves round away from zero: (139 - 1, 100 + 1)
  u.Ship(3, 9000, 0);    // beyond the clip window
  const int beam = u.Ship(20, 90, 90);
  u.craft(beam).Weapons[1].Type = Beam;  // beams are left off the map
  const int bolt = u.Ship(20, 90, 180);
  u.craft(bolt).Weapons[1].Type = Bolt;
  MapFrame(u);
  EXPECT_EQ(u.Pixel(239, 50), 30);
  EXPECT_EQ(u.Pixel(138, 101), 20);
  EXPECT_EQ(u.Pixel(149, 110), 0);
  EXPECT_EQ(u.Pixel(149, 120), 170);
}

TEST(AltView, ScaleKeysStayWithinOneToHundred) {
  struct Case {
    uint16_t scale;
    const char* key;
    uint16_t want;
  };
  const Case cases[] = {{9, "pgup", 10},    {9, "pgdn", 8},    {9, "I", 10},   {9, "Q", 8},
                        {100, "pgup", 100}, {99, "pgup", 100}, {1, "pgdn", 1}, {2, "pgdn", 1},
                        {9, "i", 9},        {9, "q", 9}};
  for (const Case& c : cases) {
    UiGame u(std::string("scale") + c.key + std::to_string(c.scale));
    u.g().alt.MapScale = c.scale;
    u.Type(c.key);
    MapFrame(u);
    EXPECT_EQ(u.g().alt.MapScale, c.want) << c.key << " at " << c.scale;
  }
}

// Taking off 139 and 100 puts the point in the middle of the view, not at its corner. Column 239
// stands for (239 - 139) x 9 = 900, so the view starts at 900 - 139 = 761.
TEST(AltView, LeftButtonBringsThePointUnderTheMouseToTheMiddle) {
  struct Case {
    int x, y;
    int32_t viewX, viewY;
  };
  // (mx - 139) x 9 - 139 and (my - 100) x 9 - 100; over the panel mx counts as 279.
  const Case cases[] = {
      {139, 100, -139, -100}, {239, 50, 761, -550}, {300, 150, 1121, 350}, {279, 0, 1121, -1000}};
  for (const Case& c : cases) {
    UiGame u("mapmove" + std::to_string(c.x));
    u.Mouse(c.x, c.y);
    u.Press(LeftButton);
    MapFrame(u);
    EXPECT_EQ(u.g().view.ViewX, c.viewX) << c.x;
    EXPECT_EQ(u.g().view.ViewY, c.viewY) << c.x;
  }
}

TEST(AltView, RightPressSendsTheSelectionToThePoint) {
  UiGame u("mapright");
  const int own = u.Ship(1, 0, 0);
  const int enemy = u.Ship(2, 50, 0);
  const int idle = u.Ship(1, 30, 0);
  u.craft(own).Selected = CraftSelected;
  u.craft(enemy).Selected = CraftSelected;
  // A target is set beforehand so that the move order can be seen to clear it.
  u.craft(own).Target = static_cast<int16_t>(enemy);
  u.Mouse(149, 90);
  MapFrame(u);
  // A copy of the generator, taken just before the order, foretells its draws: for each selected
  // craft in index order, an angle and then a distance. An extra, missing or swapped draw in that
  // frame makes the expected goals differ.
  RandomGen rng = u.g().rng;
  u.Press(RightButton);
  MapFrame(u);  // the press gives the order, not a click
  const Tables& t = u.g().tables;
  for (int i : {own, enemy}) {
    const Craft& k = u.craft(i);
    const auto angle = static_cast<int16_t>(Random(rng, 360));
    const auto distance = static_cast<int16_t>(Random(rng, MoveSpread));
    EXPECT_EQ(k.OffsetAngle, angle);
    EXPECT_EQ(k.OffsetDistance, distance);
    EXPECT_EQ(k.Mode, ModeMove) << i;
    EXPECT_EQ(k.Target, 0);
    // The mouse at (149, 90) means battle position (90, -90), and each craft gets its own offset
    // around it. Sine goes with X and cosine with Y.
    EXPECT_DOUBLE_EQ(k.GoalX, 90 + t.SinTable[angle] * distance);
    EXPECT_DOUBLE_EQ(k.GoalY, -90 + t.CosTable[angle] * distance);
  }
  EXPECT_EQ(u.craft(idle).Mode, ModeHold);
  EXPECT_EQ(u.g().orders.LastOrder, OrderMove);
  // A reference, so the last check sees the count after the further frame.
  const MarkerTable& m = u.g().world.markers;
  // The whole selection shares one marker. Its position is in screen pixels, hence InWorld is
  // false.
  ASSERT_EQ(m.MarkerCount, 1);
  EXPECT_EQ(m.Markers[1].X, 149);
  EXPECT_EQ(m.Markers[1].Y, 90);
  EXPECT_EQ(m.Markers[1].Colour, 70);
  EXPECT_EQ(m.Markers[1].HalfWidth, 6);
  EXPECT_FALSE(m.Markers[1].InWorld);
  MapFrame(u);  // held: no second order
  EXPECT_EQ(m.MarkerCount, 1);
}

TEST(AltView, RightPressWithNothingSelectedGivesNoMarker) {
  UiGame u("maprightnone");
  u.Ship(1, 0, 0);
  MapFrame(u);
  u.Press(RightButton);
  MapFrame(u);
  // An empty selection leaves the last order untouched as well, not just the crafts.
  EXPECT_EQ(u.g().orders.LastOrder, OrderNone);
  EXPECT_EQ(u.g().world.markers.MarkerCount, 0);
  EXPECT_EQ(u.craft(1).Mode, ModeHold);
}

TEST(AltView, DyingShipsGetACrosshairAtTheirMapPosition) {
  UiGame u("dying");
  const int own = u.Ship(1, 90, 45);
  const int enemy = u.Ship(2, -180, 0);
  const int shot = u.Ship(10, 0, 0);
  u.Ship(1, 300, 300);  // alive
  MapFrame(u);
  for (int i : {own, enemy, shot})
    u.craft(i).Dead = true;
  MapFrame(u);
  const MarkerTable& m = u.g().world.markers;
  // Three crafts die but only the two ships are marked; the side 10 shot gets nothing. Markers
  // follow craft order, and -180 div 9 = -20 puts the second at column 119.
  ASSERT_EQ(m.MarkerCount, 2);
  EXPECT_EQ(m.Markers[1].X, 149);
  EXPECT_EQ(m.Markers[1].Y, 105);
  EXPECT_EQ(m.Markers[1].Colour, 30);
  EXPECT_EQ(m.Markers[1].HalfWidth, 3);
  EXPECT_EQ(m.Markers[1].HalfHeight, 3);
  EXPECT_FALSE(m.Markers[1].InWorld);
  EXPECT_EQ(m.Markers[2].X, 119);
  EXPECT_EQ(m.Markers[2].Y, 100);
  EXPECT_EQ(m.Markers[2].Colour, 20);
}

TEST(AltView, NoStarsAndNoSelectionOnTheMap) {
  UiGame u("nostars");
  const int own = u.Ship(1, 20, 20);
  // A star set by hand at a known pixel shows both that the map does not draw stars and that it
  // does not move them.
  u.g().stars.Stars[1] = Star{60.0, 60.0, 8};
  u.Mouse(0, 0);  // an edge: the command view would scroll
  u.Keys(KeyFlagAlt);
  u.Click(LeftButton, 0, 0);
  EXPECT_EQ(u.Pixel(60, 60), 0);
  EXPECT_EQ(u.g().stars.Stars[1].x, 60.0);
  EXPECT_EQ(u.craft(own).Selected, CraftNotSelected);
  // On the map the left button moves the view, so it must not open a selection box.
  EXPECT_EQ(u.g().mouseState.BoxState, BoxNone);
}

}  // namespace
