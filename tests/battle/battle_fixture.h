// A battle without a screen: the world, the generator and the tables.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "battle/craft.h"
#include "battle/kinds.h"
#include "battle/world.h"
#include "math/random.h"
#include "math/tables.h"

inline Tables MakeTables() {
  Tables t;
  InitSinTable(t);
  InitCosTable(t);
  return t;
}

class BattleTest : public ::testing::Test {
 protected:
  BattleTest() { SeedRandom(rng, 12345); }

  // Appends a ship and returns its index.
  int Ship(double x, double y, double heading, int side, int kind = 1) {
    CreateShip(world.crafts, tables, x, y, heading, static_cast<uint8_t>(side),
               static_cast<uint8_t>(kind));
    return world.crafts.CraftCount;
  }

  Craft& At(int i) { return world.crafts[i]; }
  CraftTable& crafts() { return world.crafts; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      UpdateWorld(world, rng, tables);
  }

  Tables tables = MakeTables();
  World world;
  RandomGen rng;
};

// Every field of two crafts is the same.
inline void ExpectSameCraft(const Craft& a, const Craft& b) {
  EXPECT_EQ(a.LifeTime, b.LifeTime);
  EXPECT_EQ(a.Slot, b.Slot);
  EXPECT_EQ(a.Group, b.Group);
  EXPECT_EQ(a.Side, b.Side);
  EXPECT_EQ(a.Selected, b.Selected);
  EXPECT_EQ(a.X, b.X);
  EXPECT_EQ(a.Y, b.Y);
  EXPECT_EQ(a.Heading, b.Heading);
  EXPECT_EQ(a.Width, b.Width);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.Shield, b.Shield);
  EXPECT_EQ(a.Hull, b.Hull);
  EXPECT_EQ(a.MaxShield, b.MaxShield);
  EXPECT_EQ(a.MaxHull, b.MaxHull);
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.IdleTicks, b.IdleTicks);
  EXPECT_EQ(a.Speed, b.Speed);
  EXPECT_EQ(a.MaxSpeed, b.MaxSpeed);
  EXPECT_EQ(a.TurnRate, b.TurnRate);
  for (int w = 1; w <= 2; ++w) {
    EXPECT_EQ(a.Weapons[w].Type, b.Weapons[w].Type);
    EXPECT_EQ(a.Weapons[w].Cooldown, b.Weapons[w].Cooldown);
    EXPECT_EQ(a.Weapons[w].Colour, b.Weapons[w].Colour);
  }
  EXPECT_EQ(a.Mode, b.Mode);
  EXPECT_EQ(a.SavedMode, b.SavedMode);
  EXPECT_EQ(a.Target, b.Target);
  EXPECT_EQ(a.SavedTarget, b.SavedTarget);
  EXPECT_EQ(a.GoalX, b.GoalX);
  EXPECT_EQ(a.GoalY, b.GoalY);
  EXPECT_EQ(a.GoalBearing, b.GoalBearing);
  EXPECT_EQ(a.GoalDistance, b.GoalDistance);
  EXPECT_EQ(a.SavedGoalX, b.SavedGoalX);
  EXPECT_EQ(a.SavedGoalY, b.SavedGoalY);
  EXPECT_EQ(a.OffsetAngle, b.OffsetAngle);
  EXPECT_EQ(a.OffsetDistance, b.OffsetDistance);
  EXPECT_EQ(a.SavedOffsetAngle, b.SavedOffsetAngle);
  EXPECT_EQ(a.SavedOffsetDistance, b.SavedOffsetDistance);
  EXPECT_EQ(a.Dead, b.Dead);
  EXPECT_EQ(a.SinceHit, b.SinceHit);
}
