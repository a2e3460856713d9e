/*
 * Runs whole frames through UpdateWorld and checks what is left in the tables of crafts,
 * explosions and markers. A craft is known by its number, and targets, saved targets and the
 * camera hold such numbers, so a removal has to correct them all. A craft that dies during a frame
 * stays in the table, marked Dead, until the next update takes it out and adds its explosion if it
 * has one. Tests that set Dead by hand before an update therefore see the removal in that same
 * call.
 */
#include "battle/world.h"

#include <gtest/gtest.h>

#include "battle/weapons.h"
#include "battle_fixture.h"

namespace {

using WorldUpdate = BattleTest;

// Ships far apart on one side, so that nothing fights; ship i sits at x = 1000 i.
void Row(CraftTable& table, int n, const Tables& tables) {
  for (int i = 1; i <= n; ++i)
    CreateShip(table, tables, 1000.0 * i, 0, 90, 1, 5);
}

// Craft 5 goes, so the old 6, 7 and 8 become 5, 6 and 7. A reference above 5 drops by one, one
// below stays, and one to 5 itself is cleared. The checks after the update use the new numbers:
// At(7) is the old 8.
TEST_F(WorldUpdate, RemovalRenumbersTargetsAndSlots) {
  Row(crafts(), 8, tables);
  At(5).Dead = true;
  At(1).Target = 7;  // becomes 6: the same ship
  At(1).Mode = ModeFollow;
  At(2).Target = 5;  // the dead one: dropped
  At(2).Mode = ModeAttack;
  At(2).IdleTicks = 9;
  At(3).Target = 4;  // below: unchanged
  At(3).Mode = ModeFollow;
  At(7).Target = 8;
  At(7).Mode = ModeFollow;
  At(8).SavedTarget = 5;  // the dead one, with the current target above it
  At(8).Target = 6;
  At(8).Mode = ModeFollow;
  At(6).SavedTarget = 8;
  At(6).Mode = ModeFollow;
  At(6).Target = 1;

  UpdateWorld(world, rng, tables);

  ASSERT_EQ(crafts().CraftCount, 7);
  for (int i = 1; i <= 7; ++i)
    EXPECT_EQ(At(i).Slot, i);
  // Index 0 is a filler, as crafts count from 1, and 5000 is missing because that ship died. The
  // ships may move a little in the frame; at 1000 apart a tolerance of 10 still tells which is
  // which.
  const double xs[] = {0, 1000, 2000, 3000, 4000, 6000, 7000, 8000};
  for (int i = 1; i <= 7; ++i)
    EXPECT_NEAR(At(i).X, xs[i], 10) << i;
  EXPECT_EQ(At(1).Target, 6);
  EXPECT_EQ(At(2).Target, 0);
  // Dropped with IdleTicks 1; its own update may count one scan tick on top.
  EXPECT_GE(At(2).IdleTicks, 1);
  EXPECT_LE(At(2).IdleTicks, 2);
  EXPECT_EQ(At(3).Target, 4);
  EXPECT_EQ(At(6).Target, 7);  // the old 8
  EXPECT_EQ(At(7).Target, 5);  // the old 8 targeted the old 6
  // The saved target was the dead craft. It ends up equal to the current target, the old 6, which
  // is now 5.
  EXPECT_EQ(At(7).SavedTarget, At(7).Target);
  EXPECT_EQ(At(5).SavedTarget, 7);
  ASSERT_EQ(world.explosions.ExplosionCount, 1);
  EXPECT_EQ(world.explosions.Explosions[1].X, 5000);
  EXPECT_EQ(world.explosions.Explosions[1].Kind, 2);
}

// When 3 is taken out, the old 4 slides into its place, and a loop that simply stepped on would
// miss it. The old 5 moves down twice, so a target of 5 becomes 3.
TEST_F(WorldUpdate, TwoAdjacentDeadCraftsGoEachWithItsExplosion) {
  Row(crafts(), 6, tables);
  At(3).Dead = true;
  At(4).Dead = true;
  At(6).Target = 5;
  At(6).Mode = ModeFollow;
  At(1).Target = 4;
  At(1).Mode = ModeAttack;
  UpdateWorld(world, rng, tables);
  ASSERT_EQ(crafts().CraftCount, 4);
  EXPECT_NEAR(At(3).X, 5000, 10);
  EXPECT_NEAR(At(4).X, 6000, 10);
  EXPECT_EQ(At(4).Target, 3);
  EXPECT_EQ(At(1).Target, 0);
  ASSERT_EQ(world.explosions.ExplosionCount, 2);
  EXPECT_EQ(world.explosions.Explosions[1].X, 3000);
  EXPECT_EQ(world.explosions.Explosions[2].X, 4000);
}

TEST_F(WorldUpdate, TheLastAndAnEarlierCraftBothGo) {
  Row(crafts(), 6, tables);
  At(2).Dead = true;
  At(6).Dead = true;
  UpdateWorld(world, rng, tables);
  ASSERT_EQ(crafts().CraftCount, 4);
  const double xs[] = {0, 1000, 3000, 4000, 5000};
  for (int i = 1; i <= 4; ++i)
    EXPECT_NEAR(At(i).X, xs[i], 10) << i;
  EXPECT_EQ(world.explosions.ExplosionCount, 2);
}

// CameraCraft is a craft number like a target: with 3 gone, 10 has to become 9 to stay on the ship
// at x = 10000.
TEST_F(WorldUpdate, TheCameraFollowsTheSameShipOrStops) {
  Row(crafts(), 12, tables);
  world.CameraMode = CameraFollow;
  world.CameraCraft = 10;
  At(3).Dead = true;
  UpdateWorld(world, rng, tables);
  EXPECT_EQ(world.CameraMode, CameraFollow);
  EXPECT_EQ(world.CameraCraft, 9);
  EXPECT_NEAR(At(9).X, 10000, 10);

  // Killed by the debug key after the update: following ends when it is removed.
  At(9).Dead = true;
  UpdateWorld(world, rng, tables);
  EXPECT_EQ(world.CameraMode, CameraFree);
}

// The torpedo kills the ship in the hits of this frame. The camera lets go at once, although the
// dead ship is still in the table and is removed in the next update.
TEST_F(WorldUpdate, TheCameraStopsWhenItsCraftDiesInTheFrame) {
  int target = Ship(0, 0, 0, 2);
  At(target).Hull = 1;
  At(target).Shield = 0;
  LaunchProjectile(crafts(), rng, tables, 0, 0, 0, 2, static_cast<int16_t>(target), Torpedo, 1);
  At(2).Speed = 0;  // a torpedo standing on its target
  world.CameraMode = CameraFollow;
  world.CameraCraft = static_cast<uint16_t>(target);
  UpdateWorld(world, rng, tables);
  EXPECT_TRUE(At(target).Dead);
  EXPECT_EQ(world.CameraMode, CameraFree);
}

TEST_F(WorldUpdate, ExplosionsByWhatDied) {
  struct Case {
    int kind;       // a ship kind, or minus a projectile type
    int explosion;  // 0: none
    double x, y;
    int32_t ex, ey;
  };
  // Positions are rounded to whole numbers with halves going away from zero: 2.5 gives 3, -2.5
  // gives -3 and -0.5 gives -1. A ship leaves explosion kind 2, a missile or torpedo kind 1, a
  // beam or bolt none.
  const Case cases[] = {
      {5, 2, 2.5, -2.5, 3, -3},        {-Missile, 1, 10.4, 10.6, 10, 11},
      {-Torpedo, 1, -0.5, 0.5, -1, 1}, {-Beam, 0, 0, 0, 0, 0},
      {-Bolt, 0, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    crafts().CraftCount = 0;
    world.explosions.ExplosionCount = 0;
    if (k.kind > 0)
      Ship(k.x, k.y, 0, 1, static_cast<uint8_t>(k.kind));
    else
      LaunchProjectile(crafts(), rng, tables, k.x, k.y, 0, 1, 0, static_cast<uint8_t>(-k.kind), 1);
    At(1).Dead = true;
    UpdateWorld(world, rng, tables);
    EXPECT_EQ(crafts().CraftCount, 0);
    if (k.explosion == 0) {
      EXPECT_EQ(world.explosions.ExplosionCount, 0) << k.kind;
      continue;
    }
    ASSERT_EQ(world.explosions.ExplosionCount, 1) << k.kind;
    const Explosion& e = world.explosions.Explosions[1];
    EXPECT_EQ(e.Kind, k.explosion);
    EXPECT_EQ(e.X, k.ex);
    EXPECT_EQ(e.Y, k.ey);
    EXPECT_EQ(e.Width, 5);
    EXPECT_EQ(e.Height, 5);
    // Aged once in the frame of its birth.
    EXPECT_EQ(e.FramesLeft, k.explosion == 1 ? 6 : 13);
  }
}

// A record that reaches 0 stays until the next update. The explosion starts at 14, shows 0 after
// frame 14 and is gone after frame 15; the marker starts at 20 and goes in frame 21.
TEST_F(WorldUpdate, ExplosionsAndMarkersRunDownAndGo) {
  Ship(0, 0, 0, 1);
  At(1).Dead = true;
  AddMarker(world.markers, 1.5, -1.5, 70, 6, 6, true);
  ASSERT_EQ(world.markers.Markers[1].X, 2);
  ASSERT_EQ(world.markers.Markers[1].Y, -2);
  for (int frame = 1; frame <= 14; ++frame) {
    UpdateWorld(world, rng, tables);
    ASSERT_EQ(world.explosions.ExplosionCount, 1);
    EXPECT_EQ(world.explosions.Explosions[1].FramesLeft, 14 - frame);
  }
  UpdateWorld(world, rng, tables);
  EXPECT_EQ(world.explosions.ExplosionCount, 0);
  // The marker made before frame 1 showed 20 then; it reached 0 in frame 20.
  for (int frame = 16; frame <= 20; ++frame)
    UpdateWorld(world, rng, tables);
  ASSERT_EQ(world.markers.MarkerCount, 1);
  EXPECT_EQ(world.markers.Markers[1].FramesLeft, 0);
  UpdateWorld(world, rng, tables);
  EXPECT_EQ(world.markers.MarkerCount, 0);
}

// Two neighbours finish among the markers, the first and the last among the explosions. Colours
// and kinds act as name tags: 1, 2, 1, 2 without its ends leaves 2, 1, so the order is kept.
TEST_F(WorldUpdate, FinishedRecordsCloseUp) {
  for (int c : {1, 2, 3, 4})
    AddMarker(world.markers, c, 0, static_cast<uint8_t>(c), 1, 1, false);
  world.markers.Markers[2].FramesLeft = 0;
  world.markers.Markers[3].FramesLeft = 0;
  for (int k : {1, 2, 1, 2})
    AddExplosion(world.explosions, k, 0, static_cast<uint8_t>(k));
  world.explosions.Explosions[1].FramesLeft = 0;
  world.explosions.Explosions[4].FramesLeft = 0;
  UpdateWorld(world, rng, tables);
  ASSERT_EQ(world.markers.MarkerCount, 2);
  EXPECT_EQ(world.markers.Markers[1].Colour, 1);
  EXPECT_EQ(world.markers.Markers[2].Colour, 4);
  ASSERT_EQ(world.explosions.ExplosionCount, 2);
  EXPECT_EQ(world.explosions.Explosions[1].Kind, 2);
  EXPECT_EQ(world.explosions.Explosions[2].Kind, 1);
}

// The X of the last record shows that the new explosion did not overwrite it: X counts from 0 and
// records from 1, hence MaxExplosions - 1.
TEST_F(WorldUpdate, AFullExplosionTableDropsTheExplosionNotTheRemoval) {
  for (int i = 0; i < MaxExplosions; ++i)
    AddExplosion(world.explosions, i, 0, 2);
  Ship(0, 0, 0, 1);
  At(1).Dead = true;
  UpdateWorld(world, rng, tables);
  EXPECT_EQ(crafts().CraftCount, 0);
  EXPECT_EQ(world.explosions.ExplosionCount, MaxExplosions);
  EXPECT_EQ(world.explosions.Explosions[MaxExplosions].X, MaxExplosions - 1);
}

TEST_F(WorldUpdate, AFullMarkerTableDropsTheMarker) {
  for (int i = 0; i < MaxMarkers + 3; ++i)
    AddMarker(world.markers, i, 0, 70, 6, 6, true);
  EXPECT_EQ(world.markers.MarkerCount, MaxMarkers);
  EXPECT_EQ(world.markers.Markers[MaxMarkers].X, MaxMarkers - 1);
  ClearMarkers(world.markers);
  EXPECT_EQ(world.markers.MarkerCount, 0);
}

// The bolt is fired in this frame's update, lies above the crafts that act,
// so it does not move, but the hits of the frame already count it.
TEST_F(WorldUpdate, AProjectileHitsInItsLaunchFrameWithoutMoving) {
  int target = Ship(0, 2, 0, 2, 5);
  At(target).Weapons[1].Type = NoWeapon;  // it cannot answer
  int c = Ship(0, 0, 0, 1, 15);           // two bolts
  At(c).Target = static_cast<int16_t>(target);
  SetMode(crafts(), ModeAttack, c);
  UpdateWorld(world, rng, tables);
  ASSERT_EQ(crafts().CraftCount, 4);
  for (int p : {3, 4}) {
    EXPECT_EQ(At(p).Kind, -Bolt);
    EXPECT_EQ(At(p).X, At(c).X);
    EXPECT_EQ(At(p).Y, At(c).Y);
    EXPECT_EQ(At(p).LifeTime, 30);
    EXPECT_TRUE(At(p).Dead);
  }
  // Two bolts at 4 points each, both taken from the shield in the frame they were fired.
  EXPECT_EQ(At(target).Shield, 50 - 8);
  EXPECT_EQ(At(target).SinceHit, 0);
  // The spent bolts, marked Dead above, leave the table only now.
  UpdateWorld(world, rng, tables);
  EXPECT_EQ(crafts().CraftCount, 2);
}

// A full table: ships cannot be added and shots are not fired, silently.
TEST_F(WorldUpdate, AFullTableDropsShipsAndProjectiles) {
  // A grid of 20 ships to a row, 5 apart, with the sides alternating so that enemies are close
  // together. Over the 50 frames the count must stay within the table and each Slot must match its
  // index, whatever is launched, added or removed.
  for (int i = 0; i < MaxCrafts; ++i)
    Ship((i % 20) * 5.0, (i / 20) * 5.0, i % 360, 1 + i % 2);
  for (int frame = 0; frame < 50; ++frame) {
    UpdateWorld(world, rng, tables);
    CreateShip(crafts(), tables, 0, 0, 0, 2, 3);
    ASSERT_LE(crafts().CraftCount, MaxCrafts);
    for (int i = 1; i <= crafts().CraftCount; ++i)
      ASSERT_EQ(At(i).Slot, i);
  }
}

}  // namespace
