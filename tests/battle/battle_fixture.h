// A battle without a screen: the world, the generator and the tables.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "battle/craft.h"
#include "battle/kinds.h"
#include "battle/world.h"
#include "math/random.h"
#include "math/tables.h"
#include "platform/files/state_json.h"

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

// A craft in a test's message: its fields as the state JSON writes them.
inline void PrintTo(const Craft& c, std::ostream* out) {
  WriteCraftJson(c, *out);
}
