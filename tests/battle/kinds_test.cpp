/*
 * Checks the table of ship kinds and the fleets built from it. Ships are made through the fixture
 * and their records compared with literal values, so a change to a kind has to be made here as
 * well. One test runs whole world frames to show that an empty second mount stays silent, and the
 * last one checks the opening fleets by count, group, area and order of random draws.
 */
#include "battle/kinds.h"

#include <gtest/gtest.h>

#include "battle_fixture.h"

namespace {

using Kinds = BattleTest;

TEST_F(Kinds, EveryKindGetsItsRow) {
  struct Row {
    double speed;
    uint16_t shield, hull;
    uint8_t t1, c1, t2, c2;
  };
  // The fifteen kinds as the game's designers gave them.
  const Row rows[16] = {
      {},
      {3.0, 150, 100, 1, 170, 3, 170},
      {3.0, 150, 150, 1, 170, 4, 160},
      {2.8, 80, 80, 1, 160, 1, 160},
      {3.3, 150, 60, 1, 170, 3, 170},
      {4.5, 50, 40, 1, 30, 0, 0},
      {2.5, 100, 100, 1, 30, 3, 90},
      {2.8, 120, 90, 1, 170, 3, 170},
      {2.6, 80, 90, 1, 170, 3, 170},
      {3.0, 50, 80, 2, 90, 3, 90},
      {1.5, 200, 300, 1, 30, 4, 90},
      {2.0, 200, 80, 1, 180, 1, 180},
      {2.5, 100, 70, 1, 160, 1, 160},
      {4.0, 80, 90, 1, 180, 2, 180},
      {3.7, 40, 50, 1, 170, 0, 0},
      {4.0, 70, 70, 2, 170, 2, 170},
  };
  for (uint8_t kind = 1; kind <= 15; ++kind) {
    // Position, heading and side vary with the kind, to show that the row is chosen by the kind
    // alone.
    int c = Ship(kind, 2.0 * kind, 3.0 * kind, kind % 2 + 1, kind);
    const Craft& k = At(c);
    const Row& r = rows[kind];
    // The braces turn the uint8_t into an int; streamed as it is, it would print as a character.
    SCOPED_TRACE(testing::Message() << "kind " << int{kind});
    EXPECT_EQ(k.Kind, kind);
    EXPECT_EQ(k.Side, kind % 2 + 1);
    EXPECT_EQ(k.MaxSpeed, r.speed);
    EXPECT_EQ(k.Shield, r.shield);
    EXPECT_EQ(k.MaxShield, r.shield);
    EXPECT_EQ(k.Hull, r.hull);
    EXPECT_EQ(k.MaxHull, r.hull);
    EXPECT_EQ(k.Weapons[1].Type, r.t1);
    EXPECT_EQ(k.Weapons[1].Colour, r.c1);
    EXPECT_EQ(k.Weapons[2].Type, r.t2);
    EXPECT_EQ(k.Weapons[2].Colour, r.c2);
    EXPECT_EQ(k.TurnRate, 4.0);
    EXPECT_EQ(k.Mode, ModeHold);
    EXPECT_EQ(k.Target, 0);
    EXPECT_EQ(k.Group, 255);
    EXPECT_EQ(k.Weapons[1].Cooldown, 0);
    EXPECT_EQ(k.Weapons[2].Cooldown, 0);
    EXPECT_EQ(k.Width, 3);
    EXPECT_EQ(k.Height, 3);
  }
}

TEST_F(Kinds, KindTenIsTheHeavyOne) {
  const Craft& k = At(Ship(0, 0, 0, 2, 10));
  EXPECT_EQ(k.Shield, 200);
  EXPECT_EQ(k.MaxShield, 200);
  EXPECT_EQ(k.Hull, 300);
  EXPECT_EQ(k.MaxHull, 300);
  EXPECT_EQ(k.MaxSpeed, 1.5);
}

// Kinds 5 and 14 carry one weapon; their second mount never fires.
TEST_F(Kinds, KindsFiveAndFourteenHaveNoSecondWeapon) {
  for (int kind : {5, 14}) {
    SCOPED_TRACE(testing::Message() << "kind " << kind);
    int c = Ship(0, 0, 0, 1, kind);
    EXPECT_EQ(At(c).Weapons[2].Type, NoWeapon);
    EXPECT_EQ(At(c).Weapons[2].Colour, 0);
    // A target in reach that cannot shoot back.
    int enemy = Ship(0, 30, 0, 2, 10);
    At(enemy).Weapons[1].Type = NoWeapon;
    At(enemy).Weapons[2].Type = NoWeapon;
    At(c).Target = static_cast<int16_t>(enemy);
    At(c).Mode = ModeAttack;
    bool fired = false;
    for (int frame = 0; frame < 50; ++frame) {
      UpdateWorld(world, rng, tables);
      // The loop keeps using slot c, so it must still hold the same ship after the update;
      // otherwise the cooldown below would belong to another craft.
      ASSERT_EQ(At(c).Kind, kind);
      EXPECT_EQ(At(c).Weapons[2].Cooldown, 0);
      for (int i = 1; i <= crafts().CraftCount; ++i) {
        if (!IsProjectile(At(i))) continue;
        fired = true;
        EXPECT_EQ(At(i).Kind, -1) << "only beams";
      }
    }
    // Without a shot from the first mount, the silence of the second would prove nothing.
    EXPECT_TRUE(fired);
    // Emptying the table lets the next kind start again in slot 1 with no craft left from this
    // round.
    crafts().CraftCount = 0;
  }
}

TEST_F(Kinds, OpeningFleets) {
  CreateOpeningFleets(crafts(), rng, tables);
  ASSERT_EQ(crafts().CraftCount, 91);
  // Index 0 is unused. The six groups add up to 8 + 10 + 4 + 10 + 4 + 4 = 40, the whole of side 1.
  const int groupSizes[7] = {0, 8, 10, 4, 10, 4, 4};
  int inGroup[7] = {};
  int side1 = 0;
  int side2 = 0;
  for (int i = 1; i <= 91; ++i) {
    const Craft& k = At(i);
    EXPECT_EQ(k.Slot, i);
    if (k.Side == 1) {
      ++side1;
      // These two must be ASSERTs: the group is the index into inGroup, and the 255 of a ship
      // without a group would write far outside it.
      ASSERT_GE(k.Group, 1);
      ASSERT_LE(k.Group, 6);
      ++inGroup[k.Group];
      // Random(200) gives 0 to 199, and side 1 takes it with a minus sign; side 2 draws from 0 to
      // 799.
      EXPECT_GE(k.X, -199);
      EXPECT_LE(k.X, 0);
      EXPECT_GE(k.Y, -199);
      EXPECT_LE(k.Y, 0);
    } else {
      ++side2;
      EXPECT_EQ(k.Side, 2);
      EXPECT_EQ(k.Group, 255);
      EXPECT_GE(k.X, 0);
      EXPECT_LE(k.X, 799);
      EXPECT_GE(k.Y, 0);
      EXPECT_LE(k.Y, 799);
    }
    EXPECT_EQ(k.X, std::floor(k.X));
    EXPECT_EQ(k.Heading, std::floor(k.Heading));
    EXPECT_LT(k.Heading, 360);
  }
  EXPECT_EQ(side1, 40);
  EXPECT_EQ(side2, 51);
  for (int g = 1; g <= 6; ++g)
    EXPECT_EQ(inGroup[g], groupSizes[g]) << "group " << g;
  // Rows in order: the first eight are kind 14, the last fifteen kind 13.
  EXPECT_EQ(At(1).Kind, 14);
  EXPECT_EQ(At(8).Kind, 14);
  EXPECT_EQ(At(9).Kind, 2);
  // Side 1 fills slots 1 to 40, so slot 41 is the first ship of side 2.
  EXPECT_EQ(At(41).Kind, 9);
  EXPECT_EQ(At(77).Kind, 13);
  EXPECT_EQ(At(91).Kind, 13);

  // The same seed gives the same fleets, drawn x, y, heading per ship.
  RandomGen again;
  // The seed has to be the one the fixture gave rng, and nothing may draw from rng before the
  // fleets are made.
  SeedRandom(again, 12345);
  // The three draws stand in separate statements because their order matters; as arguments of one
  // call they could be evaluated in another order.
  EXPECT_EQ(At(1).X, -Random(again, 200));
  EXPECT_EQ(At(1).Y, -Random(again, 200));
  EXPECT_EQ(At(1).Heading, Random(again, 360));
}

}  // namespace
