/*
 * Checks what a mouse click or the panel's button does to the selected crafts: the mode, goal and
 * offsets they end up with, what is saved from before, and which marker appears. Tests build a
 * fresh UiGame, place ships, set Selected by hand and click over two frames. To predict random
 * offsets, a test replays the draws: ClickKeepingRandom hands back the generator from before the
 * release frame, and NextOffset takes one pair from it for each selected craft in table order.
 * Comparing the generators afterwards shows that the game drew exactly as many numbers as the test
 * did.
 */
#include "ui/orders.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/ui_game.h"

namespace {

using uitest::LeftButton;
using uitest::MiddleButton;
using uitest::RightButton;
using uitest::UiGame;

// A craft's displacement from the clicked point in polar form: the angle, 0 to 359, indexes the
// sine and cosine tables, and the distance scales what they give.
struct Offset {
  int16_t Angle;
  int16_t Distance;
};

// Presses a button at (x, y) and releases it in the next frame; returns the
// generator as it stood before the release frame, where the orders draw.
RandomGen ClickKeepingRandom(UiGame& u, uint16_t buttons, int x, int y) {
  u.Mouse(x, y);
  u.Press(buttons);
  u.Frame();
  // This has to be a copy taken between the two frames. The release frame advances the live
  // generator, so a reference, or a copy taken later, would already be past the draws a test wants
  // to repeat.
  RandomGen before = u.g().rng;
  u.Release(buttons);
  u.Frame();
  return before;
}

// Repeats the two draws made for one craft. The angle must come first: each call advances the
// generator, so swapping the statements would give other numbers and leave every later pair wrong
// as well.
Offset NextOffset(RandomGen& rng) {
  auto angle = static_cast<int16_t>(Random(rng, 360));
  auto distance = static_cast<int16_t>(Random(rng, MoveSpread));
  return {angle, distance};
}

// State and increment together decide all later numbers, so equality means both generators have
// made the same draws from the same start.
bool SameGenerator(const RandomGen& a, const RandomGen& b) {
  return a.State == b.State && a.Increment == b.Increment;
}

TEST(Orders, RightClickOnEmptySpaceSpreadsTheSelectionAroundThePoint) {
  UiGame u("move");
  const int a = u.Ship(1, 50, 50);
  // The unselected ship sits between two selected ones in the table. If it used up a pair of
  // draws, the pair expected for the next craft would no longer match.
  const int idle = u.Ship(1, 60, 90);
  const int c = u.Ship(1, 70, 50);
  const int enemy = u.Ship(2, 200, 150);
  for (int i : {a, c, enemy})
    u.craft(i).Selected = CraftSelected;
  // Gives one craft a target beforehand, so that the zero expected later shows the order clearing
  // it rather than a value that was there from the start.
  u.craft(a).Target = static_cast<int16_t>(enemy);
  const Craft idleBefore = u.craft(idle);
  const double oldGoalX = u.craft(c).GoalX;
  // A view away from the origin separates screen from world positions: the click at (150, 40) must
  // become the world point (160, 60).
  u.g().view = {10, 20};

  RandomGen rng = ClickKeepingRandom(u, RightButton, 150, 40);

  const Tables& t = u.g().tables;
  for (int i : {a, c, enemy}) {  // in table order, whatever the side
    const Craft& k = u.craft(i);
    const Offset o = NextOffset(rng);
    EXPECT_EQ(k.OffsetAngle, o.Angle) << i;
    EXPECT_EQ(k.OffsetDistance, o.Distance) << i;
    EXPECT_EQ(k.Mode, ModeMove);
    EXPECT_EQ(k.Target, 0);
    // The goal is the clicked world point plus the offset, with sine for X and cosine for Y. An
    // offset of angle 90 and distance 10 would put the goal near (170, 60).
    EXPECT_DOUBLE_EQ(k.GoalX, 160 + t.SinTable[o.Angle] * o.Distance);
    EXPECT_DOUBLE_EQ(k.GoalY, 60 + t.CosTable[o.Angle] * o.Distance);
    // The small tolerance covers rounding in the tables and the square root, since a drawn
    // distance of exactly 69 is allowed.
    EXPECT_LT(std::hypot(k.GoalX - 160, k.GoalY - 60), 69.0 + 1e-9);
    // The offsets are drawn before SetMode saves the order, the goal written after.
    EXPECT_EQ(k.SavedOffsetAngle, o.Angle);
    EXPECT_EQ(k.SavedMode, ModeHold);
  }
  EXPECT_EQ(u.craft(c).SavedGoalX, oldGoalX);
  EXPECT_EQ(u.craft(idle).Mode, idleBefore.Mode);
  EXPECT_EQ(u.craft(idle).GoalX, idleBefore.GoalX);
  EXPECT_EQ(u.craft(idle).OffsetAngle, idleBefore.OffsetAngle);
  // Three pairs were replayed above, so equality here rules out draws for the idle ship or for the
  // marker.
  EXPECT_TRUE(SameGenerator(rng, u.g().rng));

  EXPECT_EQ(u.g().orders.LastOrder, OrderMove);
  const MarkerTable& m = u.g().world.markers;
  // Markers count from 1, so the first one is in slot 1. The assertion is fatal because the checks
  // after it read that slot.
  ASSERT_EQ(m.MarkerCount, 1);
  EXPECT_EQ(m.Markers[1].X, 160);
  EXPECT_EQ(m.Markers[1].Y, 60);
  EXPECT_EQ(m.Markers[1].Colour, 70);
  EXPECT_EQ(m.Markers[1].HalfWidth, 6);
  EXPECT_EQ(m.Markers[1].HalfHeight, 6);
  EXPECT_EQ(m.Markers[1].FramesLeft, 20);
  EXPECT_TRUE(m.Markers[1].InWorld);
}

TEST(Orders, MoveSpreadStaysWithinSixtyNinePixels) {
  UiGame u("spread");
  // The ships stand far from the clicked point, so the click lands on empty space and gives a
  // move, not an escort of one of them.
  for (int i = 0; i < 60; ++i)
    u.craft(u.Ship(1, -100 - i, -100)).Selected = CraftSelected;
  ClickKeepingRandom(u, RightButton, 140, 100);
  int distinct = 0;
  for (int i = 1; i <= u.crafts().CraftCount; ++i) {
    const Craft& k = u.craft(i);
    EXPECT_GE(k.OffsetDistance, 0);
    EXPECT_LE(k.OffsetDistance, 69);
    EXPECT_GE(k.OffsetAngle, 0);
    EXPECT_LE(k.OffsetAngle, 359);
    EXPECT_LT(std::hypot(k.GoalX - 140, k.GoalY - 100), 69.0 + 1e-9);
    // Counts neighbours in the table whose goals differ. Sixty crafts make 59 such pairs; the
    // limit of 50 leaves room for chance repeats, while one goal shared by all would score 0.
    if (i > 1 && (k.GoalX != u.craft(i - 1).GoalX || k.GoalY != u.craft(i - 1).GoalY)) ++distinct;
  }
  EXPECT_GT(distinct, 50);
}

TEST(Orders, RightClickOnOwnShipEscortsIt) {
  UiGame u("escort");
  const int e1 = u.Ship(1, 20, 30);
  const int leader = u.Ship(1, 100, 100, 12, 8);
  const int e2 = u.Ship(1, 40, 30);
  for (int i : {e1, leader, e2})
    u.craft(i).Selected = CraftSelected;
  const Craft leaderBefore = u.craft(leader);

  // The click is one pixel off the leader's position (100, 100) but inside its 12 by 8 box. This
  // tells apart the escorts' goals, which are built on (101, 99), from the marker, which sits on
  // the ship itself.
  RandomGen rng = ClickKeepingRandom(u, RightButton, 101, 99);

  const Tables& t = u.g().tables;
  for (int i : {e1, leader, e2}) {
    const Craft& k = u.craft(i);
    // The pair is taken before the leader is skipped, because the game draws for the leader too.
    // Skipping first would compare e2 with the leader's pair.
    const Offset o = NextOffset(rng);
    EXPECT_EQ(k.OffsetAngle, o.Angle) << i;
    EXPECT_EQ(k.OffsetDistance, o.Distance) << i;
    if (i == leader) continue;
    EXPECT_EQ(k.Mode, ModeFollow);
    EXPECT_EQ(k.Target, leader);
    EXPECT_DOUBLE_EQ(k.GoalX, 101 + t.SinTable[o.Angle] * o.Distance);
    EXPECT_DOUBLE_EQ(k.GoalY, 99 + t.CosTable[o.Angle] * o.Distance);
    // 100 is the leader's X, neither the clicked 101 nor a goal with the offset added.
    EXPECT_EQ(k.SavedGoalX, 100.0);  // SetMode saw the target
    EXPECT_EQ(k.SavedTarget, 0);
  }
  // The escorted ship keeps its order, with its newly drawn offsets.
  const Craft& l = u.craft(leader);
  EXPECT_EQ(l.Mode, leaderBefore.Mode);
  EXPECT_EQ(l.Target, leaderBefore.Target);
  EXPECT_EQ(l.GoalX, leaderBefore.GoalX);
  EXPECT_EQ(l.GoalY, leaderBefore.GoalY);

  EXPECT_EQ(u.g().orders.LastOrder, OrderEscort);
  const MarkerTable& m = u.g().world.markers;
  ASSERT_EQ(m.MarkerCount, 1);
  EXPECT_EQ(m.Markers[1].X, 100);
  EXPECT_EQ(m.Markers[1].Y, 100);
  EXPECT_EQ(m.Markers[1].Colour, 30);
  // The marker reaches 5 pixels beyond half the ship's box: 11 for a width of 12, and 9 for a
  // height of 8.
  EXPECT_EQ(m.Markers[1].HalfWidth, 12 / 2 + 5);
  EXPECT_EQ(m.Markers[1].HalfHeight, 8 / 2 + 5);
  EXPECT_TRUE(m.Markers[1].InWorld);
}

TEST(Orders, RightClickOnEnemyAttacksWithZeroOffsets) {
  UiGame u("attack");
  const int a = u.Ship(1, 20, 30);
  const int enemy = u.Ship(2, 200, 100, 14, 10);
  const int b = u.Ship(1, 40, 30);
  for (int i : {a, enemy, b})
    u.craft(i).Selected = CraftSelected;
  // Indexed by craft number, which starts at 1, so three crafts need four entries and entry 0
  // stays unused.
  double goals[4] = {};
  for (int i : {a, enemy, b})
    goals[i] = u.craft(i).GoalX;

  RandomGen rng = ClickKeepingRandom(u, RightButton, 200, 100);

  for (int i : {a, enemy, b}) {
    const Craft& k = u.craft(i);
    const Offset o = NextOffset(rng);
    EXPECT_EQ(k.Mode, ModeAttack) << i;
    EXPECT_EQ(k.Target, enemy) << i;  // the selected enemy attacks itself
    EXPECT_EQ(k.OffsetAngle, 0);
    EXPECT_EQ(k.OffsetDistance, 0);
    EXPECT_EQ(k.GoalX, goals[i]);  // not written
    // SetMode saved the drawn offsets before they were zeroed.
    EXPECT_EQ(k.SavedOffsetAngle, o.Angle) << i;
    EXPECT_EQ(k.SavedOffsetDistance, o.Distance) << i;
  }
  // An attack uses up a pair for each selected craft even though the offsets end at zero, so later
  // random numbers in the game depend on it.
  EXPECT_TRUE(SameGenerator(rng, u.g().rng));

  const MarkerTable& m = u.g().world.markers;
  ASSERT_EQ(m.MarkerCount, 1);
  EXPECT_EQ(m.Markers[1].X, 200);
  EXPECT_EQ(m.Markers[1].Colour, 20);
  EXPECT_EQ(m.Markers[1].HalfWidth, 12);
  EXPECT_EQ(m.Markers[1].HalfHeight, 10);
}

TEST(Orders, MiddleClickOrShiftRightHoldsTheOwnShipsAtThePoint) {
  struct Case {
    const char* name;
    uint16_t buttons;
    uint8_t keys;
  };
  for (const Case& c :
       {Case{"middle", MiddleButton, 0}, Case{"shiftright", RightButton, KeyFlagLeftShift},
        Case{"shiftmiddle", MiddleButton, KeyFlagRightShift}}) {
    // The case name goes into the name of the game's temporary directory, which gives each case
    // its own.
    UiGame u(std::string("hold") + c.name);
    const int a = u.Ship(1, 20, 30);
    const int idle = u.Ship(1, 40, 30);
    const int enemy = u.Ship(2, 250, 30);
    u.craft(a).Selected = CraftSelected;
    u.craft(enemy).Selected = CraftSelected;
    // Ships start in ModeHold, so all three are put in ModeMove first. Otherwise a hold order
    // could not be told from no order.
    for (int i : {a, idle, enemy})
      u.craft(i).Mode = ModeMove;
    u.craft(a).Target = static_cast<int16_t>(enemy);
    // Values other than zero show that a hold leaves the offsets alone, where an attack would
    // clear them.
    u.craft(a).OffsetAngle = 33;
    u.craft(a).OffsetDistance = 12;
    u.g().view = {5, 5};
    u.Keys(c.keys);

    RandomGen rng = ClickKeepingRandom(u, c.buttons, 150, 60);

    const Craft& k = u.craft(a);
    EXPECT_EQ(k.Mode, ModeHold) << c.name;
    EXPECT_EQ(k.GoalX, 155.0);
    EXPECT_EQ(k.GoalY, 65.0);
    EXPECT_EQ(k.Target, enemy);
    EXPECT_EQ(k.OffsetAngle, 33);
    EXPECT_EQ(k.OffsetDistance, 12);
    EXPECT_EQ(k.SavedGoalX, 250.0);  // SetMode saw the target
    EXPECT_EQ(u.craft(enemy).Mode, ModeMove) << "only side 1 holds";
    EXPECT_EQ(u.craft(idle).Mode, ModeMove);
    EXPECT_TRUE(SameGenerator(rng, u.g().rng)) << "a hold draws nothing";
    EXPECT_EQ(u.g().orders.LastOrder, OrderHoldAt);
    const MarkerTable& m = u.g().world.markers;
    ASSERT_EQ(m.MarkerCount, 1);
    EXPECT_EQ(m.Markers[1].Colour, 170);
    EXPECT_EQ(m.Markers[1].X, 155);
    EXPECT_EQ(m.Markers[1].Y, 65);
  }
}

TEST(Orders, RightClickWinsOverAMiddleClickInTheSameFrame) {
  UiGame u("middleright");
  const int a = u.Ship(1, 20, 30);
  u.craft(a).Selected = CraftSelected;
  ClickKeepingRandom(u, MiddleButton | RightButton, 150, 60);
  EXPECT_EQ(u.craft(a).Mode, ModeMove);
  EXPECT_EQ(u.g().orders.LastOrder, OrderMove);
  ASSERT_EQ(u.g().world.markers.MarkerCount, 1);
  // Colour 70 marks a move; a hold would have left 170.
  EXPECT_EQ(u.g().world.markers.Markers[1].Colour, 70);
}

TEST(Orders, NothingSelectedGivesNoOrderAndNoMarker) {
  struct Case {
    const char* name;
    uint16_t buttons;
    int x, y;
  };
  const Case cases[] = {{"empty", RightButton, 150, 150},
                        {"own", RightButton, 50, 50},
                        {"enemy", RightButton, 100, 50},
                        {"middle", MiddleButton, 150, 150}};
  // Both ships start in ModeHold, so the mode alone proves little for the middle click; LastOrder
  // and the marker count show that no order was given.
  for (const Case& c : cases) {
    UiGame u(std::string("none") + c.name);
    u.Ship(1, 50, 50);
    u.Ship(2, 100, 50);
    RandomGen rng = ClickKeepingRandom(u, c.buttons, c.x, c.y);
    EXPECT_EQ(u.g().orders.LastOrder, OrderNone) << c.name;
    EXPECT_EQ(u.g().world.markers.MarkerCount, 0) << c.name;
    EXPECT_EQ(u.craft(1).Mode, ModeHold);
    EXPECT_EQ(u.craft(2).Mode, ModeHold);
    EXPECT_TRUE(SameGenerator(rng, u.g().rng)) << c.name;
  }
}

TEST(Orders, PointedShipOfAnotherSideOnlyTakesTheOffsets) {
  UiGame u("thirdside");
  const int a = u.Ship(1, 20, 30);
  // Side 3 is neither the player's side 1 nor the side 2 that the attack test clicks on. The
  // offsets are still drawn and stored, but no mode, target or marker follows.
  u.Ship(3, 100, 50);
  u.craft(a).Selected = CraftSelected;
  RandomGen rng = ClickKeepingRandom(u, RightButton, 100, 50);
  const Offset o = NextOffset(rng);
  EXPECT_EQ(u.craft(a).OffsetAngle, o.Angle);
  EXPECT_EQ(u.craft(a).OffsetDistance, o.Distance);
  EXPECT_EQ(u.craft(a).Mode, ModeHold);
  EXPECT_EQ(u.craft(a).Target, 0);
  EXPECT_EQ(u.g().world.markers.MarkerCount, 0);
}

TEST(Orders, FullMarkerTableDropsTheMarkerNotTheOrder) {
  UiGame u("fullmarkers");
  const int a = u.Ship(1, 20, 30);
  u.craft(a).Selected = CraftSelected;
  MarkerTable& m = u.g().world.markers;
  for (int i = 0; i < MaxMarkers; ++i)
    AddMarker(m, i, i, 5, 1, 1, true);
  ClickKeepingRandom(u, RightButton, 150, 60);
  EXPECT_EQ(u.craft(a).Mode, ModeMove);
  EXPECT_EQ(m.MarkerCount, MaxMarkers);
  EXPECT_EQ(m.Markers[MaxMarkers].Colour, 5);
  // The filling loop gave slot n the X value n - 1, so the last slot still holding MaxMarkers - 1
  // shows that the new marker did not overwrite it.
  EXPECT_EQ(m.Markers[MaxMarkers].X, MaxMarkers - 1);
}

// A removed craft leaves a stale copy of the last craft above CraftCount;
// it is not a craft any more and takes no order.
TEST(Orders, StaleEntriesAboveTheCountTakeNoOrder) {
  for (uint16_t buttons : {RightButton, MiddleButton}) {
    UiGame u("stale" + std::to_string(buttons));
    u.Ship(1, 20, 30);
    const int gone = u.Ship(1, 40, 30);
    u.craft(gone).Selected = CraftSelected;
    // Lowering the count leaves entry 2 in memory with its Selected flag still set, so only the
    // limit at CraftCount keeps the order away from it.
    u.crafts().CraftCount = 1;  // as after a removal closed the table up
    RandomGen rng = ClickKeepingRandom(u, buttons, 150, 60);
    EXPECT_EQ(u.craft(gone).Mode, ModeHold);
    EXPECT_EQ(u.g().orders.LastOrder, OrderNone);
    EXPECT_EQ(u.g().world.markers.MarkerCount, 0);
    EXPECT_TRUE(SameGenerator(rng, u.g().rng));
  }
}

TEST(Orders, PanelButtonHoldsTheSelectedOwnShipsWhereTheyAre) {
  UiGame u("panelhold");
  const int a = u.Ship(1, 20, 30);
  const int idle = u.Ship(1, 40, 30);
  const int enemy = u.Ship(2, 60, 30);
  for (int i : {a, idle, enemy}) {
    Craft& k = u.craft(i);
    k.Mode = ModeMove;
    k.GoalX = 500;
    k.GoalY = 600;
    k.OffsetAngle = 7;
  }
  u.craft(a).Selected = CraftSelected;
  u.craft(enemy).Selected = CraftSelected;
  // Preset to a value that a hold would not produce, so that the check below can tell an untouched
  // field from a rewritten one.
  u.g().orders.LastOrder = OrderAttack;
  // The point lies inside the button rectangle that UiGame sets, (300, 170) to (316, 186). Unlike
  // a hold given at a point, this one keeps each ship's goal.
  u.Click(LeftButton, 308, 178);
  EXPECT_EQ(u.craft(a).Mode, ModeHold);
  EXPECT_EQ(u.craft(a).GoalX, 500.0);
  EXPECT_EQ(u.craft(a).GoalY, 600.0);
  EXPECT_EQ(u.craft(a).OffsetAngle, 7);
  EXPECT_EQ(u.craft(a).SavedGoalX, 500.0);
  EXPECT_EQ(u.craft(enemy).Mode, ModeMove);
  EXPECT_EQ(u.craft(idle).Mode, ModeMove);
  EXPECT_EQ(u.g().orders.LastOrder, OrderAttack);  // not touched
  EXPECT_EQ(u.g().world.markers.MarkerCount, 0);
  EXPECT_EQ(u.SelectedCrafts(), (std::vector<int>{a, enemy}));  // a click over the panel keeps it
}

}  // namespace
