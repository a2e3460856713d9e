/*
 * Drives the weapon code on the battle fixture's craft table and reads the records back. Ships and
 * projectiles share that table: records count from 1, a new one takes the next number, and a
 * projectile carries its weapon type as a negative Kind. So the tests create the ship first and
 * find the projectile at CraftCount. LaunchProjectile returns a cooldown, which FireWeapons leaves
 * in the mount that fired, and ResolveHits turns overlaps and beam targets into lost points. Loops
 * that need fresh numbers set CraftCount back between cases.
 */
#include "battle/weapons.h"

#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace {

using Weapons = BattleTest;

TEST_F(Weapons, LaunchFillsTheProjectileFromItsType) {
  struct Case {
    uint8_t type;
    double speed, turnRate;
    uint16_t life, shield, hull, cooldown;
  };
  const Case cases[] = {
      {Beam, 1.0, 0.0, 3, 2, 2, 10},
      {Bolt, 7.0, 0.0, 30, 4, 4, 8},
      {Missile, 5.0, 7.0, 30, 40, 20, 40},
      {Torpedo, 3.0, 3.0, 200, 0, 75, 100},
  };
  int target = Ship(50, 60, 0, 2);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int{k.type});
    uint16_t cooldown = LaunchProjectile(crafts(), rng, tables, 1.5, 2.5, 33, 2,
                                         static_cast<int16_t>(target), k.type, 165);
    EXPECT_EQ(cooldown, k.cooldown);
    const Craft& p = At(crafts().CraftCount);
    EXPECT_EQ(p.Slot, crafts().CraftCount);
    EXPECT_EQ(p.Kind, -k.type);
    EXPECT_EQ(p.Side, ProjectileSide(2));
    EXPECT_EQ(p.Target, target);
    EXPECT_EQ(p.Weapons[1].Type, k.type);
    EXPECT_EQ(p.Weapons[1].Colour, 165);
    EXPECT_EQ(p.X, 1.5);
    EXPECT_EQ(p.Y, 2.5);
    EXPECT_EQ(p.Heading, 33.0);
    EXPECT_EQ(p.Speed, k.speed);
    EXPECT_EQ(p.MaxSpeed, k.speed);
    EXPECT_EQ(p.TurnRate, k.turnRate);
    EXPECT_EQ(p.LifeTime, k.life);
    EXPECT_EQ(p.Shield, k.shield);
    EXPECT_EQ(p.MaxShield, k.shield);
    EXPECT_EQ(p.Hull, k.hull);
    EXPECT_EQ(p.MaxHull, k.hull);
    EXPECT_EQ(p.Mode, ModeProjectile);
    // The saved order stays the one a new craft gets.
    EXPECT_EQ(p.SavedMode, ModeHold);
    EXPECT_EQ(p.SavedTarget, 0);
    EXPECT_EQ(p.Width, 3);
    EXPECT_EQ(p.Height, 3);
    if (k.type == Beam) {
      EXPECT_GE(p.OffsetDistance, 0);
      EXPECT_LE(p.OffsetDistance, 7);
      EXPECT_GE(p.OffsetAngle, 0);
      EXPECT_LE(p.OffsetAngle, 359);
    } else {
      EXPECT_EQ(p.OffsetDistance, 0);
      EXPECT_EQ(p.OffsetAngle, 0);
    }
  }
}

// Given even draws, the chance that 200 launches miss one of the 8 distances is below one in a
// thousand million. Each half of the angles expects about 100, so the bound of 50 leaves wide
// room.
TEST_F(Weapons, BeamOffsetsSpreadOverTheirWholeRange) {
  int target = Ship(0, 0, 0, 2);
  bool distance[8] = {};
  int lowAngles = 0;
  int highAngles = 0;
  for (int i = 0; i < 200; ++i) {
    LaunchProjectile(crafts(), rng, tables, 0, 0, 0, 2, static_cast<int16_t>(target), Beam, 1);
    const Craft& p = At(crafts().CraftCount);
    distance[p.OffsetDistance] = true;
    if (p.OffsetAngle < 180)
      ++lowAngles;
    else
      ++highAngles;
    // Drops the beam and keeps the target, so the next launch lands in record 2 again and the
    // table cannot fill up.
    crafts().CraftCount = 1;
  }
  for (int d = 0; d < 8; ++d)
    EXPECT_TRUE(distance[d]) << d;
  EXPECT_GT(lowAngles, 50);
  EXPECT_GT(highAngles, 50);
}

TEST_F(Weapons, NoWeaponOrAFullTableLaunchesNothing) {
  int target = Ship(0, 0, 0, 2);
  EXPECT_EQ(LaunchProjectile(crafts(), rng, tables, 0, 0, 0, 2, 1, NoWeapon, 9), 0);
  EXPECT_EQ(crafts().CraftCount, target);
  while (crafts().CraftCount < MaxCrafts)
    Ship(0, 0, 0, 1);
  // A launch that overwrote the last record instead of giving up would leave the count right;
  // comparing with this copy shows it.
  const CraftTable before = crafts();
  for (uint8_t type : {Beam, Bolt, Missile, Torpedo}) {
    EXPECT_EQ(LaunchProjectile(crafts(), rng, tables, 0, 0, 0, 2, 1, type, 9), 0);
  }
  EXPECT_EQ(crafts().CraftCount, MaxCrafts);
  for (int i = 1; i <= MaxCrafts; ++i)
    EXPECT_EQ(crafts()[i], before[i]) << "craft " << i;
}

// Plain unsigned subtraction would wrap in 16 bits: 3 - 4 would give 65535 and 1 - 65535 would
// give 2. Both have to stop at 0.
TEST_F(Weapons, SubtractClamped) {
  struct Case {
    uint16_t w, v, out;
  };
  const Case cases[] = {{10, 3, 7}, {3, 3, 0},         {3, 4, 0},
                        {0, 0, 0},  {65535, 1, 65534}, {1, 65535, 0}};
  for (const Case& k : cases) {
    uint16_t w = k.w;
    SubtractClamped(w, k.v);
    EXPECT_EQ(w, k.out) << k.w << " - " << k.v;
  }
}

// A ship of side 2 at the origin and a projectile fired at side 2 on top of it.
class Damage : public BattleTest {
 protected:
  // The projectile is added last, so the returned count is its number. The table is not cleared
  // here: a loop over cases must set CraftCount to 0 first, or ships of earlier cases would lie
  // under the same shot.
  int Hit(uint8_t type, uint16_t shield, uint16_t hull) {
    ship = Ship(0, 0, 0, 2);
    At(ship).Shield = shield;
    At(ship).Hull = hull;
    LaunchProjectile(crafts(), rng, tables, 0.5, 0.5, 0, 2, static_cast<int16_t>(ship), type, 1);
    ResolveHits(crafts());
    return crafts().CraftCount;
  }
  int ship = 0;
};

// Damage equals the points a type is launched with: a missile takes 40 from the shield or 20 from
// the hull, a bolt 4 from either, a torpedo 75 from the hull. A hit does not spill over: a bolt on
// 1 point of shield brings it to 0 and leaves the hull at 10. A hull of 30 under a torpedo ends at
// 0, and the ship is dead.
TEST_F(Damage, ShieldFirstThenHull) {
  struct Case {
    const char* what;
    uint8_t type;
    uint16_t shield, hull, shieldAfter, hullAfter;
  };
  const Case cases[] = {
      {"missile takes the whole shield", Missile, 40, 50, 0, 50},
      {"missile on a bare hull", Missile, 0, 50, 0, 30},
      {"missile on more shield", Missile, 100, 50, 60, 50},
      {"torpedo ignores the shield", Torpedo, 40, 100, 40, 25},
      {"torpedo on a bare hull", Torpedo, 0, 100, 0, 25},
      {"bolt on the last shield point", Bolt, 1, 10, 0, 10},
      {"bolt on a bare hull", Bolt, 0, 10, 0, 6},
      {"torpedo on a weak hull", Torpedo, 10, 30, 10, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    crafts().CraftCount = 0;
    int p = Hit(k.type, k.shield, k.hull);
    EXPECT_EQ(At(ship).Shield, k.shieldAfter);
    EXPECT_EQ(At(ship).Hull, k.hullAfter);
    EXPECT_EQ(At(ship).Dead, k.hullAfter == 0);
    EXPECT_EQ(At(ship).SinceHit, 0);
    EXPECT_TRUE(At(p).Dead);
  }
}

// No UpdateWorld runs between the two calls, so the spent missile is still in the table. The first
// call empties the shield; in the second the hull goes from 50 to 30 to 10.
TEST_F(Damage, TheSecondMissileReachesTheHull) {
  Hit(Missile, 40, 50);
  LaunchProjectile(crafts(), rng, tables, 0, 0, 0, 2, static_cast<int16_t>(ship), Missile, 1);
  ResolveHits(crafts());  // the first, already dead, hits again, then the second
  EXPECT_EQ(At(ship).Shield, 0);
  EXPECT_EQ(At(ship).Hull, 10);
}

// A beam burns its target in the frame it is launched and in its two frames
// of life: three applications, then it is gone.
TEST_F(Damage, ABeamAppliesThreeTimes) {
  struct Case {
    uint16_t shield, hull;
    uint16_t shields[4];
    uint16_t hulls[4];
  };
  // A beam takes 2 points at a time. A shield of 5 goes 3, 1, 0, and the point left over in the
  // third application does not reach the hull.
  const Case cases[] = {
      {5, 50, {3, 1, 0, 0}, {50, 50, 50, 50}},
      {0, 50, {0, 0, 0, 0}, {48, 46, 44, 44}},
  };
  for (const Case& k : cases) {
    crafts().CraftCount = 0;
    ship = Ship(0, 0, 90, 2);
    At(ship).Shield = k.shield;
    At(ship).MaxShield = 0;  // no point comes back meanwhile
    At(ship).Hull = k.hull;
    // The beam starts far from the ship at the origin and still burns it: it works on its Target
    // and needs no overlap.
    LaunchProjectile(crafts(), rng, tables, 500, 500, 0, 2, static_cast<int16_t>(ship), Beam, 1);
    ResolveHits(crafts());  // the frame of the launch
    for (int frame = 0; frame < 4; ++frame) {
      if (frame > 0) UpdateWorld(world, rng, tables);
      EXPECT_EQ(At(ship).Shield, k.shields[frame]) << "frame " << frame;
      EXPECT_EQ(At(ship).Hull, k.hulls[frame]) << "frame " << frame;
    }
    EXPECT_EQ(crafts().CraftCount, 1) << "the beam is gone";
  }
}

// The beam lies right on the ship, but overlap counts for nothing with target 0. Shield and
// SinceHit keep the values of a new ship.
TEST_F(Damage, ABeamWithoutATargetDoesNothing) {
  ship = Ship(0, 0, 0, 2);
  LaunchProjectile(crafts(), rng, tables, 0, 0, 0, 2, 0, Beam, 1);
  ResolveHits(crafts());
  EXPECT_EQ(At(ship).Shield, 150);
  EXPECT_EQ(At(ship).SinceHit, 100);
}

// The boxes overlap strictly: a 3 x 3 ship and a 3 x 3 bolt touch at 3.0.
TEST_F(Damage, HitBoxes) {
  struct Case {
    uint16_t width, height;
    double dx, dy;
    bool hit;
  };
  // The limit on an axis is half the sum of both sizes. A ship 20 wide and a bolt 3 wide give (20
  // + 3) / 2 = 11.5, so 11.4 hits and 11.5 does not; a height of 12 gives 7.5.
  const Case cases[] = {
      {3, 3, 2.9, 2.9, true}, {3, 3, -2.9, -2.9, true}, {3, 3, 3.0, 0, false},
      {3, 3, 0, 3.0, false},  {3, 3, -3.0, 0, false},   {3, 3, 0, -3.0, false},
      {20, 3, 11.4, 0, true}, {20, 3, -11.4, 0, true},  {20, 3, 11.5, 0, false},
      {20, 3, 0, 2.9, true},  {20, 3, 0, 3.0, false},   {5, 12, 0, 7.4, true},
      {5, 12, 0, 7.5, false}, {5, 12, 3.9, 0, true},    {5, 12, 4.0, 0, false},
  };
  for (const Case& k : cases) {
    crafts().CraftCount = 0;
    ship = Ship(100, 200, 0, 1);
    At(ship).Width = k.width;
    At(ship).Height = k.height;
    LaunchProjectile(crafts(), rng, tables, 100 + k.dx, 200 + k.dy, 0, 1, 0, Bolt, 1);
    ResolveHits(crafts());
    EXPECT_EQ(At(ship).Shield < At(ship).MaxShield, k.hit)
        << k.width << "x" << k.height << " at " << k.dx << ", " << k.dy;
    EXPECT_EQ(At(2).Dead, k.hit);
  }
}

// A projectile hits every ship of the side it was fired at under it, its
// target or not, and never its own side or another projectile.
TEST_F(Damage, HitsAnyShipOfTheSideItWasFiredAt) {
  int a = Ship(0, 0, 0, 2);
  int b = Ship(1, 1, 0, 2);
  int own = Ship(0, 1, 0, 1);
  LaunchProjectile(crafts(), rng, tables, 0.5, 0.5, 0, 2, static_cast<int16_t>(a), Bolt, 1);
  int other = crafts().CraftCount;
  LaunchProjectile(crafts(), rng, tables, 0.5, 0.5, 0, 1, static_cast<int16_t>(own), Bolt, 1);
  ResolveHits(crafts());
  EXPECT_EQ(At(a).Shield, At(a).MaxShield - 4);
  EXPECT_EQ(At(b).Shield, At(b).MaxShield - 4);
  // It loses 4 and not 8, because the bolt fired at side 2 passes it by.
  EXPECT_EQ(At(own).Shield, At(own).MaxShield - 4);
  EXPECT_EQ(At(other).Shield, 4);
}

TEST_F(Weapons, OnlyABeamFiresOffTheNose) {
  struct Case {
    double bearing, distance;
    bool beam, missile;
  };
  // The missile needs the target near the nose: 5 and 355 are both 5 degrees off, 30 is too far.
  // The beam fires even at 180. Both need a distance below 100.
  const Case cases[] = {
      {30, 50, true, false},  {5, 50, true, true},   {355, 50, true, true},
      {5, 100, false, false}, {5, 99.9, true, true}, {180, 10, true, false},
  };
  for (const Case& k : cases) {
    crafts().CraftCount = 0;
    int target = Ship(0, 50, 0, 2);
    int c = Ship(0, 0, 0, 1, 1);  // a beam and a missile
    At(c).Target = static_cast<int16_t>(target);
    // These values do not match the target's real place at 0, 50. FireWeapons goes by the two
    // fields and does not work them out again.
    At(c).GoalBearing = k.bearing;
    At(c).GoalDistance = k.distance;
    FireWeapons(crafts(), c, rng, tables);
    int launched = crafts().CraftCount - c;
    EXPECT_EQ(launched, int{k.beam} + int{k.missile}) << k.bearing << " " << k.distance;
    EXPECT_EQ(At(c).Weapons[1].Cooldown, k.beam ? 10 : 0);
    EXPECT_EQ(At(c).Weapons[2].Cooldown, k.missile ? 40 : 0);
    if (k.beam) {
      EXPECT_EQ(At(c + 1).Kind, -Beam);
    }
    if (k.missile) {
      EXPECT_EQ(At(crafts().CraftCount).Kind, -Missile);
    }
    for (int i = c + 1; i <= crafts().CraftCount; ++i) {
      EXPECT_EQ(At(i).Side, ProjectileSide(2));
      EXPECT_EQ(At(i).Target, target);
    }
  }
}

// The first call finds Target still at 0. In the second, mount 1 keeps its cooldown of 1, so
// counting down is not done by FireWeapons, and mount 2 fires on its own.
TEST_F(Weapons, ACoolingMountWaitsAndNoTargetFiresNothing) {
  int target = Ship(0, 50, 0, 2);
  int c = Ship(0, 0, 0, 1, 15);  // two bolts
  At(c).GoalBearing = 0;
  At(c).GoalDistance = 50;
  FireWeapons(crafts(), c, rng, tables);
  EXPECT_EQ(crafts().CraftCount, c);
  At(c).Target = static_cast<int16_t>(target);
  At(c).Weapons[1].Cooldown = 1;
  FireWeapons(crafts(), c, rng, tables);
  EXPECT_EQ(crafts().CraftCount, c + 1);
  EXPECT_EQ(At(c).Weapons[1].Cooldown, 1);
  EXPECT_EQ(At(c).Weapons[2].Cooldown, 8);
}

// The shooter is the last craft that fitted. Its launch gives a cooldown of 0, so the mount is not
// held back by a shot that never left.
TEST_F(Weapons, AFullTableLeavesTheMountReady) {
  int target = Ship(0, 50, 0, 2);
  while (crafts().CraftCount < MaxCrafts)
    Ship(900, 900, 0, 1, 5);
  int c = MaxCrafts;
  At(c).Target = static_cast<int16_t>(target);
  At(c).GoalBearing = 0;
  At(c).GoalDistance = 50;
  FireWeapons(crafts(), c, rng, tables);
  EXPECT_EQ(crafts().CraftCount, MaxCrafts);
  EXPECT_EQ(At(c).Weapons[1].Cooldown, 0);
}

}  // namespace
