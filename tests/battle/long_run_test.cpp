// The opening battle, fought for 20,000 frames without a screen. The player's
// fleet is sent into the enemy's square through the order fields, as the
// interface's orders do, and sent again from time to time; fresh ships join
// when a side runs low, as the test keys would bring them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/kinds.h"
#include "battle/world.h"
#include "battle_fixture.h"
#include "math/angles.h"

namespace {

// Returns at the first broken rule with a message naming the craft, so a failed run shows where
// the table went wrong. An index above CraftCount would point at a slot that holds no craft.
testing::AssertionResult TableIsSound(const World& w) {
  const CraftTable& t = w.crafts;
  if (t.CraftCount > MaxCrafts) return testing::AssertionFailure() << "CraftCount " << t.CraftCount;
  for (int i = 1; i <= t.CraftCount; ++i) {
    const Craft& c = t[i];
    if (c.Slot != i) return testing::AssertionFailure() << "craft " << i << " has Slot " << c.Slot;
    // 0 means no target and is allowed; the highest allowed index is CraftCount itself.
    if (c.Target < 0 || c.Target > t.CraftCount)
      return testing::AssertionFailure() << "craft " << i << " targets " << c.Target;
    if (c.SavedTarget < 0 || c.SavedTarget > t.CraftCount)
      return testing::AssertionFailure() << "craft " << i << " saved target " << c.SavedTarget;
    // Written as a negated range so that a NaN heading fails too, since comparisons with NaN are
    // false. Both 0 and 360 are allowed.
    if (!(c.Heading >= 0 && c.Heading <= 360))
      return testing::AssertionFailure() << "craft " << i << " heading " << c.Heading;
    if (std::isnan(c.X) || std::isnan(c.Y) || std::isnan(c.GoalX) || std::isnan(c.GoalY))
      return testing::AssertionFailure() << "craft " << i << " lost its position";
  }
  if (w.explosions.ExplosionCount > MaxExplosions || w.markers.MarkerCount > MaxMarkers)
    return testing::AssertionFailure() << "a full table overflowed";
  if (w.CameraMode != CameraFree && w.CameraMode != CameraFollow)
    return testing::AssertionFailure() << "camera mode " << int{w.CameraMode};
  return testing::AssertionSuccess();
}

// Every side-1 ship moves to a point of the enemy's square.
void SendThePlayersFleet(CraftTable& t, RandomGen& orders) {
  for (int c = 1; c <= t.CraftCount; ++c) {
    if (t[c].Side != 1) continue;
    // The target is cleared before SetMode, which would otherwise save the target's position as
    // the goal to return to. The new goal follows after it, so the saved one is still the old
    // goal.
    t[c].Target = 0;
    SetMode(t, ModeMove, c);
    t[c].GoalX = Random(orders, 800);
    t[c].GoalY = Random(orders, 800);
  }
}

TEST(LongRun, TheOpeningBattleHoldsTogether) {
  const Tables tables = MakeTables();
  auto world = std::make_unique<World>();
  RandomGen rng;
  SeedRandom(rng, 20240601);
  // Orders and reinforcements draw from their own generator, so they do not shift the sequence
  // that the battle draws from rng.
  RandomGen orders;
  SeedRandom(orders, 77);
  CreateOpeningFleets(world->crafts, rng, tables);
  CraftTable& t = world->crafts;

  int destroyed[3] = {};
  int mostProjectiles = 0;
  int framesWithProjectiles = 0;
  int framesWithout = 0;
  int mostExplosions = 0;
  int framesWithExplosions = 0;
  int reinforcements = 0;
  for (int frame = 1; frame <= 20000; ++frame) {
    // Orders go out in frames 1, 501, 1001 and so on, 40 times in the run.
    if (frame % 500 == 1) SendThePlayersFleet(t, orders);
    if (frame % 1000 == 0) {
      int ships[3] = {};
      for (int c = 1; c <= t.CraftCount; ++c)
        if (!IsProjectile(t[c])) ++ships[t[c].Side];
      for (uint8_t side : {uint8_t{1}, uint8_t{2}}) {
        // Fills a side up to 20 ships: with 14 left, n runs from 14 to 19 and six are added.
        for (int n = ships[side]; n < 20; ++n) {
          double x = side == 1 ? -Random(orders, 200) : Random(orders, 800);
          double y = side == 1 ? -Random(orders, 200) : Random(orders, 800);
          double heading = Random(orders, 360);
          // Random(orders, 15) gives 0 to 14, and kinds run from 1 to 15.
          CreateShip(t, tables, x, y, heading, side, static_cast<uint8_t>(Random(orders, 15) + 1));
          ++reinforcements;
        }
      }
    }
    // Counted before the update, while ships marked Dead in an earlier frame are still in the
    // table.
    for (int c = 1; c <= t.CraftCount; ++c)
      if (t[c].Dead && !IsProjectile(t[c])) ++destroyed[t[c].Side];

    try {
      UpdateWorld(*world, rng, tables);
    } catch (const DomainStop&) {
      // FAIL leaves the test at once, so the battle does not go on from a half-finished update.
      FAIL() << "the arcsine stopped the battle in frame " << frame;
    }
    ASSERT_TRUE(TableIsSound(*world)) << "frame " << frame;

    int projectiles = 0;
    for (int c = 1; c <= t.CraftCount; ++c)
      if (IsProjectile(t[c])) ++projectiles;
    mostProjectiles = std::max(mostProjectiles, projectiles);
    (projectiles > 0 ? framesWithProjectiles : framesWithout)++;
    // The braces widen the count to int, because std::max needs both arguments of one type.
    mostExplosions = std::max(mostExplosions, int{world->explosions.ExplosionCount});
    if (world->explosions.ExplosionCount > 0) ++framesWithExplosions;
  }
  // These bounds show that a real battle took place; fleets that never met would pass the
  // soundness check in every frame.
  EXPECT_GT(destroyed[1], 10);
  EXPECT_GT(destroyed[2], 10);
  EXPECT_GT(mostProjectiles, 10);
  EXPECT_GT(framesWithProjectiles, 1000);
  // At least one frame without projectiles shows that they also leave the table again.
  EXPECT_GT(framesWithout, 0);
  EXPECT_GT(mostExplosions, 1);
  EXPECT_GT(framesWithExplosions, 100);
  // RecordProperty only adds the totals to the test report; it cannot fail the test.
  RecordProperty("destroyed_side1", destroyed[1]);
  RecordProperty("destroyed_side2", destroyed[2]);
  RecordProperty("reinforcements", reinforcements);
}

}  // namespace
