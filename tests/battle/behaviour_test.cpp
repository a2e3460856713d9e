#include "battle/behaviour.h"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/weapons.h"
#include "battle_fixture.h"
#include "math/angles.h"

namespace {

class Behaviour : public BattleTest {
 protected:
  // A ship that neither shoots nor goes hunting on its own.
  int Dummy(double x, double y, uint8_t side) {
    int c = Ship(x, y, 0, side, 10);
    At(c).Weapons[1].Type = NoWeapon;
    At(c).Weapons[2].Type = NoWeapon;
    At(c).IdleTicks = IdleTicksLimit;
    return c;
  }

  // Orders as the interface gives them: target first, then the mode, then the goal.
  void OrderMove(int c, double x, double y) {
    At(c).Target = 0;
    SetMode(crafts(), ModeMove, c);
    At(c).GoalX = x;
    At(c).GoalY = y;
  }
  void OrderFollow(int c, int friendly) {
    At(c).Target = static_cast<int16_t>(friendly);
    SetMode(crafts(), ModeFollow, c);
    At(c).OffsetAngle = 0;
    At(c).OffsetDistance = 0;
  }

  // Runs frames until done() holds; false if it never does within limit.
  template <typename F>
  bool RunUntil(F done, int limit) {
    for (int frame = 0; frame < limit; ++frame) {
      UpdateWorld(world, rng, tables);
      if (done()) return true;
    }
    return false;
  }
};

TEST_F(Behaviour, IsEnemy) {
  struct Case {
    uint8_t c, j;
    bool enemy;
  };
  const Case cases[] = {
      {1, 2, true}, {1, 1, false}, {1, 10, false}, {1, 20, false},
      {2, 1, true}, {2, 2, false}, {2, 10, false}, {2, 20, false},
  };
  for (const Case& k : cases) {
    crafts().CraftCount = 0;
    int c = Ship(0, 0, 0, k.c);
    int j = Ship(5, 5, 0, k.j);
    EXPECT_EQ(IsEnemy(crafts(), c, j), k.enemy) << int{k.c} << " against " << int{k.j};
  }
}

TEST_F(Behaviour, ScanTakesTheNearestEnemyWithinRange) {
  int c = Ship(0, 0, 0, 1);
  Ship(0, 60, 0, 1);             // a friend, nearer
  int far = Ship(0, 100, 0, 2);  // exactly 100: not found
  EXPECT_FALSE(ScanForEnemy(crafts(), c, true));
  EXPECT_EQ(At(c).Target, 0);
  At(far).Y = 99.99;
  EXPECT_TRUE(ScanForEnemy(crafts(), c, true));
  EXPECT_EQ(At(c).Target, far);
  int tieA = Ship(30, 40, 0, 2);
  int tieB = Ship(-40, -30, 0, 2);
  EXPECT_TRUE(ScanForEnemy(crafts(), c, true));
  EXPECT_EQ(At(c).Target, tieA);  // the same distance: the lower index
  At(tieB).X = -39;
  EXPECT_TRUE(ScanForEnemy(crafts(), c, false));
  EXPECT_EQ(At(c).Target, tieB);
}

TEST_F(Behaviour, ScanWithSaveKeepsTheOrderBeforeIt) {
  int c = Ship(0, 0, 0, 1);
  int friendly = Ship(0, 20, 0, 1);
  int enemy = Ship(0, -50, 0, 2);
  OrderFollow(c, friendly);
  At(c).OffsetAngle = 90;
  At(c).OffsetDistance = 15;
  At(c).GoalX = 15;
  At(c).GoalY = 20;
  EXPECT_TRUE(ScanForEnemy(crafts(), c, true));
  const Craft& k = At(c);
  EXPECT_EQ(k.Target, enemy);
  EXPECT_EQ(k.OffsetAngle, 0);
  EXPECT_EQ(k.OffsetDistance, 0);
  EXPECT_EQ(k.Mode, ModeFollow);  // the callers change the mode
  EXPECT_EQ(k.SavedMode, ModeFollow);
  EXPECT_EQ(k.SavedTarget, friendly);
  EXPECT_EQ(k.SavedGoalX, 15);
  EXPECT_EQ(k.SavedGoalY, 20);
  EXPECT_EQ(k.SavedOffsetAngle, 90);
  EXPECT_EQ(k.SavedOffsetDistance, 15);

  // Without save the saved order stays.
  int other = Ship(0, -10, 0, 2);
  EXPECT_TRUE(ScanForEnemy(crafts(), c, false));
  EXPECT_EQ(At(c).Target, other);
  EXPECT_EQ(At(c).SavedTarget, friendly);
}

TEST_F(Behaviour, AMoveEndsHoldingAtTheGoal) {
  int c = Ship(0, 0, 90, 1);
  OrderMove(c, 300, 0);
  ASSERT_TRUE(RunUntil([&] { return At(c).Mode != ModeMove; }, 400));
  const Craft& k = At(c);
  EXPECT_EQ(k.Mode, ModeHold);
  EXPECT_EQ(k.Speed, 0.0);
  EXPECT_EQ(k.SavedMode, ModeHold);
  EXPECT_EQ(k.SavedTarget, 0);
  EXPECT_EQ(k.SavedGoalX, 300);
  EXPECT_EQ(k.SavedGoalY, 0);
  // It braked from 20 x MaxSpeed before the goal and stopped short of it.
  EXPECT_GT(k.X, 300 - 20 * 3.0);
  EXPECT_LT(k.X, 300);
  EXPECT_NEAR(k.Y, 0, 1e-9);
}

// An enemy within 100 on a scan tick turns a mover into an attacker; when the
// enemy is gone it resumes the move to the same goal.
TEST_F(Behaviour, AMoverAttacksInPassingAndThenMovesOn) {
  int c = Ship(0, 0, 0, 1);
  int enemy = Dummy(0, 99, 2);
  OrderMove(c, 0, 1000);
  ASSERT_TRUE(RunUntil([&] { return At(c).Mode == ModeAttack; }, 120));
  EXPECT_EQ(At(c).Target, enemy);
  EXPECT_EQ(At(c).SavedMode, ModeMove);
  EXPECT_EQ(At(c).SavedGoalX, 0);
  EXPECT_EQ(At(c).SavedGoalY, 1000);

  At(enemy).Dead = true;
  UpdateWorld(world, rng, tables);
  EXPECT_EQ(crafts().CraftCount, 1);
  EXPECT_EQ(At(c).Mode, ModeMove);
  EXPECT_EQ(At(c).Target, 0);
  EXPECT_EQ(At(c).GoalX, 0);
  EXPECT_EQ(At(c).GoalY, 1000);
}

TEST_F(Behaviour, AnAttackerSlowsWhenCloseAndFacing) {
  int c = Ship(0, 0, 0, 1, 5);
  int enemy = Dummy(0, 300, 2);
  At(enemy).Shield = At(enemy).Hull = 60000;
  At(c).Target = static_cast<int16_t>(enemy);
  SetMode(crafts(), ModeAttack, c);
  ASSERT_TRUE(RunUntil([&] { return At(c).Speed == 4.5; }, 200));
  ASSERT_TRUE(RunUntil([&] { return At(c).GoalDistance < 100; }, 200));
  ASSERT_TRUE(RunUntil([&] { return At(c).Speed == 2.25; }, 200));
  EXPECT_EQ(At(c).Mode, ModeAttack);
}

TEST_F(Behaviour, AnEscortStopsHoldsAndFollowsAgain) {
  int friendly = Dummy(200, 0, 1);
  int c = Ship(0, 0, 90, 1);
  OrderFollow(c, friendly);
  ASSERT_TRUE(RunUntil([&] { return At(c).Mode == ModeHold; }, 400));
  EXPECT_EQ(At(c).Speed, 0.0);
  EXPECT_EQ(At(c).SavedMode, ModeFollow);
  EXPECT_EQ(At(c).SavedTarget, friendly);
  EXPECT_EQ(At(c).Target, 0);     // a holding craft keeps only enemies
  EXPECT_GE(At(c).IdleTicks, 4);  // dropped with 4; scan ticks count on
  const double stoppedX = At(c).X;
  EXPECT_LT(Distance(At(c).X, At(c).Y, 200, 0), EscortLeash);

  UpdateWorld(world, rng, tables);
  EXPECT_EQ(At(c).Mode, ModeHold);
  EXPECT_EQ(At(c).X, stoppedX);

  // The escorted ship is now more than 50 away: the escort follows in the
  // very frame it notices.
  At(friendly).X = stoppedX + 51;
  UpdateWorld(world, rng, tables);
  EXPECT_EQ(At(c).Mode, ModeFollow);
  EXPECT_EQ(At(c).Target, friendly);
}

TEST_F(Behaviour, AnEscortAttacksANearEnemyAndKeepsItsFollowOrder) {
  int friendly = Dummy(2000, 0, 1);
  int c = Ship(0, 0, 90, 1);
  int enemy = Dummy(0, 60, 2);
  OrderFollow(c, friendly);
  ASSERT_TRUE(RunUntil([&] { return At(c).Mode != ModeFollow; }, 100));
  EXPECT_EQ(At(c).Mode, ModeAttack);
  EXPECT_EQ(At(c).Target, enemy);
  EXPECT_EQ(At(c).SavedMode, ModeFollow);
  EXPECT_EQ(At(c).SavedTarget, friendly);
}

TEST_F(Behaviour, AHoldingEscortOnlyAimsAtWhatItFinds) {
  int friendly = Dummy(30, 0, 1);
  int c = Ship(0, 0, 90, 1);
  OrderFollow(c, friendly);
  ASSERT_TRUE(RunUntil([&] { return At(c).Mode == ModeHold; }, 100));
  int enemy = Dummy(At(c).X, 50, 2);
  ASSERT_TRUE(RunUntil([&] { return At(c).Target != 0; }, 200));
  EXPECT_EQ(At(c).Target, enemy);
  EXPECT_EQ(At(c).Mode, ModeHold);
  EXPECT_EQ(At(c).SavedMode, ModeFollow);
  EXPECT_EQ(At(c).SavedTarget, friendly);
}

TEST_F(Behaviour, ANewShipAttacksAnEnemyWithinRangeAtItsFirstScan) {
  struct Case {
    double distance;
    bool attacks;
  };
  for (const Case& k : {Case{80, true}, Case{100, false}}) {
    crafts().CraftCount = 0;
    int c = Ship(0, 0, 90, 2);
    int enemy = Dummy(k.distance, 0, 1);
    if (k.attacks) {
      ASSERT_TRUE(RunUntil([&] { return At(c).Target != 0; }, 200));
      EXPECT_EQ(At(c).Target, enemy);
      EXPECT_EQ(At(c).Mode, ModeAttack);
      EXPECT_EQ(At(c).IdleTicks, 0);
      EXPECT_EQ(At(c).SavedMode, ModeHold);
    } else {
      // Scan ticks come and go (IdleTicks counts them), but nothing is found.
      ASSERT_TRUE(RunUntil([&] { return At(c).IdleTicks >= 5; }, 400));
      EXPECT_EQ(At(c).Target, 0);
      EXPECT_EQ(At(c).Mode, ModeHold);
    }
  }
}

// After the first two scan ticks a holding ship no longer goes hunting; it
// takes what comes within range as its target and fires from where it is.
TEST_F(Behaviour, AnOldHoldingShipStaysAndShoots) {
  int c = Ship(0, 0, 90, 2);
  ASSERT_TRUE(RunUntil([&] { return At(c).IdleTicks >= 3; }, 400));
  int enemy = Dummy(50, 0, 1);
  ASSERT_TRUE(RunUntil([&] { return At(c).Target != 0; }, 200));
  EXPECT_EQ(At(c).Target, enemy);
  EXPECT_EQ(At(c).Mode, ModeHold);
  EXPECT_EQ(At(c).IdleTicks, 0);
  ASSERT_TRUE(RunUntil([&] { return crafts().CraftCount > 2; }, 20)) << "it fires";
  EXPECT_EQ(At(c).X, 0);
}

TEST_F(Behaviour, AHoldingShipDropsATargetThatDriftsOutOfRange) {
  int c = Ship(0, 0, 90, 1);
  int enemy = Dummy(0, 50, 2);
  At(enemy).Shield = At(enemy).Hull = 60000;
  At(c).Target = static_cast<int16_t>(enemy);
  UpdateWorld(world, rng, tables);
  EXPECT_EQ(At(c).Target, enemy);
  EXPECT_EQ(At(c).Mode, ModeHold);

  At(enemy).Y = 101;
  UpdateWorld(world, rng, tables);
  EXPECT_EQ(At(c).Target, 0);
  EXPECT_GE(At(c).IdleTicks, 4);  // 4, and a scan tick of the frame may count on
  EXPECT_LE(At(c).IdleTicks, 5);
  EXPECT_EQ(At(c).GoalDistance, HoldRange);

  // Back within range it is taken again, but only held, never attacked.
  At(enemy).Y = 60;
  for (int frame = 0; frame < 300; ++frame) {
    UpdateWorld(world, rng, tables);
    ASSERT_EQ(At(c).Mode, ModeHold);
  }
  EXPECT_EQ(At(c).Target, enemy);
}

TEST_F(Behaviour, AProjectileWithoutTargetFliesStraightUntilItsLifeEnds) {
  int target = Dummy(0, 2000, 2);
  LaunchProjectile(crafts(), rng, tables, 0, 0, 45, 2, static_cast<int16_t>(target), Missile, 1);
  UpdateWorld(world, rng, tables);  // it turns towards its target
  const double heading = At(2).Heading;
  EXPECT_NE(heading, 45.0);
  At(target).Dead = true;
  UpdateWorld(world, rng, tables);
  ASSERT_EQ(crafts().CraftCount, 1);
  ASSERT_EQ(At(1).Kind, -Missile);
  EXPECT_EQ(At(1).Target, 0);
  int acted = 2;
  double x = At(1).X;
  double y = At(1).Y;
  while (crafts().CraftCount == 1 && acted < 100) {
    UpdateWorld(world, rng, tables);
    if (crafts().CraftCount == 0) break;
    ++acted;
    EXPECT_EQ(At(1).Heading, heading);
    EXPECT_NEAR(Distance(x, y, At(1).X, At(1).Y), 5.0, 1e-9);
    x = At(1).X;
    y = At(1).Y;
  }
  EXPECT_EQ(acted, 29);  // LifeTime 30: it acts in 29 frames
  EXPECT_EQ(world.explosions.Explosions[world.explosions.ExplosionCount].Kind, 1);
}

TEST_F(Behaviour, ATorpedoActsInOneHundredNinetyNineFrames) {
  int target = Dummy(0, 5000, 2);
  LaunchProjectile(crafts(), rng, tables, 0, 0, 0, 2, static_cast<int16_t>(target), Torpedo, 1);
  int frames = 0;
  while (crafts().CraftCount == 2 && frames < 500) {
    UpdateWorld(world, rng, tables);
    ++frames;
  }
  // Removed at the start of the 200th update, after acting in 199.
  EXPECT_EQ(frames, 200);
  EXPECT_EQ(At(target).Hull, 300);
}

TEST_F(Behaviour, AProjectileKeepsItsMode) {
  int target = Ship(0, 50, 0, 2);
  LaunchProjectile(crafts(), rng, tables, 0, 0, 0, 2, static_cast<int16_t>(target), Torpedo, 1);
  for (int frame = 0; frame < 10 && crafts().CraftCount == 2; ++frame) {
    UpdateWorld(world, rng, tables);
    if (crafts().CraftCount == 2) {
      EXPECT_EQ(At(2).Mode, ModeProjectile);
    }
  }
}

TEST_F(Behaviour, ShieldsComeBackSlowlyAndNoFurther) {
  int c = Ship(0, 0, 90, 1);
  At(c).Shield = static_cast<uint16_t>(At(c).MaxShield - 10);
  int frames = 0;
  while (At(c).Shield < At(c).MaxShield && frames < 1000) {
    uint16_t before = At(c).Shield;
    UpdateCraft(crafts(), c, rng, tables);
    EXPECT_LE(At(c).Shield - before, 1);
    ++frames;
  }
  EXPECT_EQ(At(c).Shield, At(c).MaxShield);
  // One point in five frames on average: fifty for ten points.
  EXPECT_GT(frames, 15);
  EXPECT_LT(frames, 150);
  for (int frame = 0; frame < 100; ++frame)
    UpdateCraft(crafts(), c, rng, tables);
  EXPECT_EQ(At(c).Shield, At(c).MaxShield);
}

TEST_F(Behaviour, SinceHitAndIdleTicksStopAtTheirLimits) {
  int c = Ship(0, 0, 90, 1);
  At(c).SinceHit = SinceHitLimit - 1;
  At(c).IdleTicks = IdleTicksLimit - 1;
  for (int frame = 0; frame < 200; ++frame)
    UpdateCraft(crafts(), c, rng, tables);
  EXPECT_EQ(At(c).SinceHit, SinceHitLimit);
  EXPECT_EQ(At(c).IdleTicks, IdleTicksLimit);
}

// The draws of a frame: the scan tick always, the turn near the goal when it
// applies, the beam's offsets when one is fired, the shield when it is low.
TEST_F(Behaviour, TheRandomDrawsComeInTheirOrder) {
  int c = Ship(0, 0, 90, 1);
  RandomGen expected = rng;
  UpdateCraft(crafts(), c, rng, tables);
  Random(expected, ScanChance);
  EXPECT_EQ(NextRandom(rng), NextRandom(expected));

  At(c).Shield = 3;
  expected = rng;
  UpdateCraft(crafts(), c, rng, tables);
  Random(expected, ScanChance);
  Random(expected, ShieldRegenChance);
  EXPECT_EQ(NextRandom(rng), NextRandom(expected));

  // An attacker on top of its target: tick, turn, beam offsets, shield.
  int enemy = Dummy(0, 1, 2);
  At(c).Target = static_cast<int16_t>(enemy);
  At(c).Mode = ModeAttack;
  At(c).Heading = 0;
  At(c).Weapons[2].Type = NoWeapon;
  expected = rng;
  UpdateCraft(crafts(), c, rng, tables);
  Random(expected, ScanChance);
  int turn = Random(expected, 4);
  int spread = Random(expected, 8);
  int angle = Random(expected, 360);
  Random(expected, ShieldRegenChance);
  EXPECT_EQ(NextRandom(rng), NextRandom(expected));
  EXPECT_EQ(At(c).Heading, turn);
  ASSERT_EQ(crafts().CraftCount, 3);
  EXPECT_EQ(At(3).Kind, -Beam);
  EXPECT_EQ(At(3).OffsetDistance, spread);
  EXPECT_EQ(At(3).OffsetAngle, angle);
}

TEST_F(Behaviour, AttackersVeerByUpToTheirTurnRateAtCloseRange) {
  int c = Ship(0, 0, 0, 1);
  int enemy = Dummy(0, 2, 2);
  At(c).Target = static_cast<int16_t>(enemy);
  At(c).Mode = ModeAttack;
  At(c).Weapons[1].Type = At(c).Weapons[2].Type = NoWeapon;
  bool turns[4] = {};
  for (int frame = 0; frame < 200; ++frame) {
    At(c).X = At(c).Y = 0;
    At(c).Heading = 0;
    UpdateCraft(crafts(), c, rng, tables);
    double h = At(c).Heading;
    ASSERT_TRUE(h == 0 || h == 1 || h == 2 || h == 3) << h;
    turns[static_cast<int>(h)] = true;
  }
  for (bool t : turns)
    EXPECT_TRUE(t);
}

TEST_F(Behaviour, AProjectileAtItsGoalVeersAboutTwentyDegrees) {
  int target = Dummy(0, 2, 2);
  LaunchProjectile(crafts(), rng, tables, 0, 0, 0, 2, static_cast<int16_t>(target), Missile, 1);
  int p = crafts().CraftCount;
  At(p).Speed = 0;
  for (int frame = 0; frame < 100; ++frame) {
    At(p).Heading = 0;
    UpdateCraft(crafts(), p, rng, tables);
    double h = At(p).Heading;
    EXPECT_GE(h, 360 - 20);
    EXPECT_LE(h, 360 - 20 + 6);
    EXPECT_EQ(h, std::floor(h));
  }
}

}  // namespace
