/*
 * Compares the ship pictures the build wrote with the fleets the battle code creates.
 * CreateOpeningFleets, run with a fixed seed, yields each side's kinds in order, which must match
 * the families used for painting. The other tests decode the pictures, look their pixels up in the
 * built palette and judge the resulting colours, both as means and pixel by pixel. Pixel index 0
 * counts as undrawn throughout.
 */
#include "tools/datagen/ships.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "battle/battle_fixture.h"
#include "tools/tool_test_support.h"

namespace {

// The kinds each side's opening fleet brings in, in the order the game
// creates them: [0] side 1, the player's; [1] side 2, the enemy's.
std::array<std::vector<int>, 2> OpeningKinds() {
  auto crafts = std::make_unique<CraftTable>();
  RandomGen rng;
  // A constant seed repeats the same fleets in every run, so the lists can be compared exactly.
  SeedRandom(rng, 1);
  CreateOpeningFleets(*crafts, rng, MakeTables());
  std::array<std::vector<int>, 2> kinds;
  // Crafts are numbered from 1, and CraftCount itself is a used index.
  for (int i = 1; i <= crafts->CraftCount; ++i) {
    const Craft& c = (*crafts)[i];
    EXPECT_TRUE(c.Side == 1 || c.Side == 2) << "craft " << i;
    std::vector<int>& side = kinds[c.Side == 1 ? 0 : 1];
    // Only the first appearance of a kind is kept: kinds 5, 7, 5 would give {5, 7}. The order
    // matters because the family test compares whole vectors.
    if (std::find(side.begin(), side.end(), c.Kind) == side.end()) side.push_back(c.Kind);
  }
  return kinds;
}

struct Colour {
  double R = 0, G = 0, B = 0;
};

// Straight-line distance in colour space: (10, 20, 30) and (13, 24, 30) lie 5 apart.
double Distance(Colour a, Colour b) {
  return std::hypot(a.R - b.R, a.G - b.G, a.B - b.B);
}

// The mean colour of a picture's drawn pixels as the game shows them, from
// the data set the build wrote.
Colour MeanColour(int kind, const Palette& palette) {
  const EpPicture p = ReadEpOrFail(BuiltData() / "ep" / ShipFileName(kind));
  Colour sum;
  int drawn = 0;
  for (uint8_t c : p.Pixels) {
    // Counting the empty surround would pull the mean towards colour 0, which is black.
    if (c == 0) continue;
    sum.R += palette.Colours[c].R;
    sum.G += palette.Colours[c].G;
    sum.B += palette.Colours[c].B;
    ++drawn;
  }
  // The expectation does not stop the function: with nothing drawn the means become NaN, and the
  // later EXPECT_LT fails as well.
  EXPECT_GT(drawn, 0) << "kind " << kind;
  return {sum.R / drawn, sum.G / drawn, sum.B / drawn};
}

// A fleet's colour: the mean of its kinds' mean colours, each kind counting once.
Colour FleetColour(const std::vector<int>& kinds, const Palette& palette) {
  Colour sum;
  for (int kind : kinds) {
    const Colour c = MeanColour(kind, palette);
    sum.R += c.R;
    sum.G += c.G;
    sum.B += c.B;
  }
  // Dividing by the number of kinds, not pixels, keeps a large ship from outweighing a small one.
  const auto n = static_cast<double>(kinds.size());
  return {sum.R / n, sum.G / n, sum.B / n};
}

// A clear green, as of the player's lamps, and a bright red, as of the
// enemy's lamps and dark red plating at its lightest.
bool Green(Rgb6 c) {
  // Whole-number form of "more than one and a half times the others": at G = 32 the larger of R
  // and B may be 21 (64 > 63) but not 22 (64 < 66).
  return c.G >= 32 && 2 * c.G > 3 * std::max(c.R, c.B);
}
bool Red(Rgb6 c) {
  // At R = 48 the larger of G and B may be 23 (48 > 46) but not 24.
  return c.R >= 48 && c.R > 2 * std::max(c.G, c.B);
}

}  // namespace

TEST(ShipPaint, FamiliesAreTheOpeningFleets) {
  const std::array<std::vector<int>, 2> opening = OpeningKinds();
  const std::span<const int> player = KindsOf(Family::Player);
  const std::span<const int> enemy = KindsOf(Family::Enemy);
  EXPECT_EQ(std::vector<int>(player.begin(), player.end()), opening[0]);
  EXPECT_EQ(std::vector<int>(enemy.begin(), enemy.end()), opening[1]);
  const std::span<const int> neutral = KindsOf(Family::Neutral);
  EXPECT_EQ(std::vector<int>(neutral.begin(), neutral.end()), (std::vector<int>{3, 4, 11, 12}));
  // The two lookups must agree: a kind that FamilyOf places in a family has to appear in that
  // family's list.
  for (int kind = 1; kind <= ShipKinds; ++kind) {
    const Family f = FamilyOf(kind);
    const std::span<const int> own = KindsOf(f);
    EXPECT_NE(std::find(own.begin(), own.end(), kind), own.end()) << "kind " << kind;
  }
}

TEST(ShipPaint, EveryOpeningKindLooksNearerItsOwnFleetThanTheOther) {
  const Palette palette = BuiltPalette();
  const std::array<std::vector<int>, 2> opening = OpeningKinds();
  // Index 0 is side 1, so 1 - side below picks the opposing fleet.
  const Colour fleet[2] = {FleetColour(opening[0], palette), FleetColour(opening[1], palette)};
  for (int side = 0; side < 2; ++side) {
    for (int kind : opening[side]) {
      const Colour c = MeanColour(kind, palette);
      const double own = Distance(c, fleet[side]), other = Distance(c, fleet[1 - side]);
      EXPECT_LT(own, other) << "kind " << kind << " of side " << side + 1 << " (" << c.R << ", "
                            << c.G << ", " << c.B << ") lies " << own << " from its fleet and "
                            << other << " from the other";
    }
  }
}

TEST(ShipPaint, EachFamilyShowsItsOwnLampsAndNeverTheOthers) {
  const Palette palette = BuiltPalette();
  struct Case {
    Family family;
    bool green, red;
  };
  const Case cases[] = {
      {Family::Player, true, false}, {Family::Enemy, false, true}, {Family::Neutral, false, false}};
  for (const Case& c : cases) {
    for (int kind : KindsOf(c.family)) {
      const EpPicture p = ReadEpOrFail(BuiltData() / "ep" / ShipFileName(kind));
      bool green = false, red = false;
      for (uint8_t i : p.Pixels) {
        if (i == 0) continue;
        // One matching pixel sets the flag for good, so a false entry in the table means that no
        // drawn pixel of the picture may pass.
        green |= Green(palette.Colours[i]);
        red |= Red(palette.Colours[i]);
      }
      EXPECT_EQ(green, c.green) << "kind " << kind;
      EXPECT_EQ(red, c.red) << "kind " << kind;
    }
  }
}
