/*
 * Checks how a craft is created and how its orders are kept: the values a new ship starts with,
 * how SetMode, SaveOrder and RestoreOrder move an order between the current and the saved fields,
 * and what DropTarget changes. Each test puts ships into the fixture's table and reads the records
 * back by slot number, counting from 1. UpdateCraft runs only where the heading has to follow from
 * the goal set at creation. The last test fills the table and shows that a full one stays as it
 * was.
 */
#include "battle/craft.h"

#include <gtest/gtest.h>

#include "battle/behaviour.h"
#include "battle_fixture.h"

namespace {

using CraftOrders = BattleTest;

TEST_F(CraftOrders, AddShipGivesTheDefaults) {
  // Shield and hull are taken from the call, while the maxima stay at 100 whatever the kind;
  // created by CreateShip, kind 7 would have 120 and 90.
  AddShip(crafts(), tables, 10.5, -20.25, 90.0, 2, 60, 70, 7);
  ASSERT_EQ(crafts().CraftCount, 1);
  const Craft& c = At(1);
  EXPECT_EQ(c.Slot, 1);
  EXPECT_EQ(c.X, 10.5);
  EXPECT_EQ(c.Y, -20.25);
  EXPECT_EQ(c.Heading, 90.0);
  EXPECT_EQ(c.Side, 2);
  EXPECT_EQ(c.Kind, 7);
  EXPECT_EQ(c.Shield, 60);
  EXPECT_EQ(c.Hull, 70);
  EXPECT_EQ(c.MaxShield, 100);  // CreateShip copies the real values in
  EXPECT_EQ(c.MaxHull, 100);
  EXPECT_EQ(c.Width, 3);
  EXPECT_EQ(c.Height, 3);
  EXPECT_EQ(c.Group, 255);
  EXPECT_EQ(c.Selected, CraftNotSelected);
  EXPECT_EQ(c.LifeTime, 0);
  EXPECT_EQ(c.IdleTicks, 1);
  EXPECT_EQ(c.SinceHit, 100);
  EXPECT_EQ(c.Speed, 0.0);
  EXPECT_EQ(c.MaxSpeed, 3.0);
  EXPECT_EQ(c.TurnRate, 4.0);
  EXPECT_EQ(c.Weapons[1].Cooldown, 0);
  EXPECT_EQ(c.Weapons[2].Cooldown, 0);
  EXPECT_EQ(c.Mode, ModeHold);
  EXPECT_EQ(c.SavedMode, ModeHold);
  EXPECT_EQ(c.Target, 0);
  EXPECT_EQ(c.SavedTarget, 0);
  EXPECT_EQ(c.GoalBearing, 0.0);
  EXPECT_EQ(c.GoalDistance, 0.0);
  EXPECT_EQ(c.OffsetAngle, 0);
  EXPECT_EQ(c.OffsetDistance, 0);
  EXPECT_FALSE(c.Dead);
  // Heading 90: the goal is one pixel to the right, and the saved goal with it.
  EXPECT_DOUBLE_EQ(c.GoalX, 11.5);
  // Neighbouring doubles near 20.25 lie about 3.6e-15 apart, so this tolerance lets no other value
  // through.
  EXPECT_NEAR(c.GoalY, -20.25, 1e-15);
  EXPECT_EQ(c.SavedGoalX, c.GoalX);
  EXPECT_EQ(c.SavedGoalY, c.GoalY);
}

// Heading 0 puts the goal one pixel up the screen, behind the nose: a new
// holding ship turns round by 4 degrees a frame until it faces 180.
TEST_F(CraftOrders, HeadingZeroTurnsRoundToItsGoal) {
  int c = Ship(100, 100, 0, 1);
  EXPECT_EQ(At(c).GoalX, 100.0);
  EXPECT_EQ(At(c).GoalY, 99.0);
  double heading = 0;
  for (int frame = 1; frame <= 45; ++frame) {
    UpdateCraft(crafts(), c, rng, tables);
    EXPECT_EQ(At(c).GoalBearing, 180.0);
    // The turn runs downwards through zero: 0 becomes 356, and 45 steps of 4 degrees end at 180.
    heading = heading - 4 < 0 ? heading - 4 + 360 : heading - 4;
    EXPECT_EQ(At(c).Heading, heading) << "frame " << frame;
  }
  EXPECT_EQ(At(c).Heading, 180.0);
  // One more frame shows that the turn stops there and that a holding ship does not creep to its
  // goal one pixel away.
  UpdateCraft(crafts(), c, rng, tables);
  EXPECT_EQ(At(c).Heading, 180.0);
  EXPECT_EQ(At(c).X, 100.0);
  EXPECT_EQ(At(c).Y, 100.0);
}

TEST_F(CraftOrders, HeadingNinetyKeepsFacingNinety) {
  int c = Ship(100, 100, 90, 1);
  for (int frame = 0; frame < 10; ++frame)
    UpdateCraft(crafts(), c, rng, tables);
  EXPECT_EQ(At(c).GoalBearing, 90.0);
  EXPECT_EQ(At(c).Heading, 90.0);
}

TEST_F(CraftOrders, SetModeSavesHoldingAtTheTargetsPosition) {
  for (int i = 1; i <= 5; ++i)
    Ship(10.0 * i, -3.5 * i, 0, 2);
  int c = Ship(0, 0, 0, 1);
  // Each mode saves the same order: hold, without a target, where the target stands now. Craft 5
  // is at 10 * 5 and -3.5 * 5, so 50 and -17.5 are saved, not the goal 400, 500.
  for (uint8_t mode : {ModeFollow, ModeAttack, ModeHold, ModeMove}) {
    Craft& k = At(c);
    k.Target = 5;
    k.GoalX = 400;
    k.GoalY = 500;
    k.OffsetAngle = 30;
    k.OffsetDistance = 12;
    SetMode(crafts(), mode, c);
    EXPECT_EQ(k.Mode, mode);
    EXPECT_EQ(k.Target, 5);
    EXPECT_EQ(k.SavedGoalX, 50.0);
    EXPECT_EQ(k.SavedGoalY, -17.5);
    EXPECT_EQ(k.SavedTarget, 0);
    EXPECT_EQ(k.SavedMode, ModeHold);
    EXPECT_EQ(k.SavedOffsetAngle, 30);
    EXPECT_EQ(k.SavedOffsetDistance, 12);
  }
  // Without a target the saved goal is the current goal.
  At(c).Target = 0;
  // The goal 400, 500 is left over from the loop, so SetMode has not touched the current goal.
  SetMode(crafts(), ModeMove, c);
  EXPECT_EQ(At(c).SavedGoalX, 400.0);
  EXPECT_EQ(At(c).SavedGoalY, 500.0);
}

TEST_F(CraftOrders, SaveAndRestoreCarryTheWholeOrder) {
  int c = Ship(0, 0, 0, 1);
  Craft& k = At(c);
  k.Mode = ModeFollow;
  k.Target = 9;
  k.GoalX = 1.5;
  k.GoalY = 2.5;
  k.OffsetAngle = 200;
  k.OffsetDistance = 40;
  SaveOrder(k);
  k.Mode = ModeAttack;
  k.Target = 3;
  k.GoalX = k.GoalY = 0;
  k.OffsetAngle = k.OffsetDistance = 0;
  // Restoring copies and does not swap: the saved fields still hold the follow order afterwards.
  RestoreOrder(k);
  EXPECT_EQ(k.Mode, ModeFollow);
  EXPECT_EQ(k.Target, 9);
  EXPECT_EQ(k.GoalX, 1.5);
  EXPECT_EQ(k.GoalY, 2.5);
  EXPECT_EQ(k.OffsetAngle, 200);
  EXPECT_EQ(k.OffsetDistance, 40);
  EXPECT_EQ(k.SavedMode, ModeFollow);
  EXPECT_EQ(k.SavedTarget, 9);
}

TEST_F(CraftOrders, DropTargetSetsIdleTicksByMode) {
  struct Case {
    uint8_t mode;
    uint16_t idleAfter;
  };
  // Each case starts with IdleTicks at 77, so 77 afterwards means that DropTarget left the counter
  // alone in that mode.
  const Case cases[] = {
      {ModeAttack, 1}, {ModeMove, 1}, {ModeHold, 4}, {ModeFollow, 77}, {ModeProjectile, 77},
  };
  int c = Ship(0, 0, 0, 1);
  for (const Case& k : cases) {
    At(c).Mode = k.mode;
    At(c).Target = 1;
    At(c).IdleTicks = 77;
    DropTarget(At(c));
    EXPECT_EQ(At(c).Target, 0);
    EXPECT_EQ(At(c).IdleTicks, k.idleAfter) << int{k.mode};
    EXPECT_EQ(At(c).Mode, k.mode);
  }
}

TEST_F(CraftOrders, TheThreeHundredthCraftFitsAndTheNextIsDropped) {
  for (int i = 1; i < MaxCrafts; ++i)
    Ship(i, -i, i % 360, 1 + i % 2, 1 + i % 15);
  ASSERT_EQ(crafts().CraftCount, 299);
  AddShip(crafts(), tables, 5, 6, 7, 2, 11, 12, 3);
  ASSERT_EQ(crafts().CraftCount, 300);
  EXPECT_EQ(At(300).Slot, 300);
  EXPECT_EQ(At(300).Shield, 11);

  // CreateShip writes a kind's values after adding the ship, so a dropped ship must not leave them
  // in craft 300. Comparing all the records with this copy would show it.
  const CraftTable before = crafts();
  AddShip(crafts(), tables, 50, 60, 70, 1, 1, 1, 1);
  CreateShip(crafts(), tables, 50, 60, 70, 1, 10);
  EXPECT_EQ(crafts().CraftCount, 300);
  for (int i = 1; i <= MaxCrafts; ++i)
    EXPECT_EQ(crafts()[i], before[i]) << "craft " << i;
}

}  // namespace
