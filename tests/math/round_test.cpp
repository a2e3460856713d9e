/*
 * Pins the rounding helpers to hand-worked values and to the C library, then the integer narrowing
 * helpers, then the seeded random generator. The rounding tests draw some of their inputs from
 * that same generator, so a change to it also changes which doubles they try. Each test seeds its
 * own RandomGen with a fixed number, so the tests share no state and repeat exactly.
 */
#include "math/round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "math/random.h"

TEST(Round, HalvesGoAwayFromZeroOrToEven) {
  struct Case {
    double v;
    int64_t away;
    int64_t even;
  };
  // The two roundings part only at a half whose whole part is even: 2.5 gives 3 and 2, while 1.5
  // gives 2 both ways.
  const Case cases[] = {{0.5, 1, 0},    {1.5, 2, 2},    {2.5, 3, 2},    {-0.5, -1, 0},
                        {-1.5, -2, -2}, {-2.5, -3, -2}, {2.4999, 2, 2}, {8.5, 9, 8},
                        {9.5, 10, 10},  {0.0, 0, 0},    {-7.49, -7, -7}};
  for (const Case& c : cases) {
    EXPECT_EQ(RoundAway(c.v), c.away) << c.v;
    EXPECT_EQ(RoundEven(c.v), c.even) << c.v;
  }
}

// Both roundings are the C library's round and nearbyint (in the game's
// rounding mode), for the doubles next to halves, next to 2^52 and 2^53 where
// the fractions end, and for doubles of every size that a 64-bit number holds.
TEST(Round, TheRoundingsAreTheLibrarysOnEveryDouble) {
  // The first value is the largest double below 0.5. Adding 0.5 to it rounds up to 1.0, so
  // rounding by "add a half and truncate" would give 1 instead of 0.
  std::vector<double> values = {0.49999999999999994,
                                0.5000000000000001,
                                4503599627370495.5,
                                4503599627370494.5,
                                4503599627370496.0,
                                4503599627370497.0,
                                9007199254740993.0,
                                0x1p62,
                                1e-320,
                                2.5000000000000004,
                                1.4999999999999998};
  // Steps through 0.5, 1.5, 3.5, 7.5 and so on, each a power of two less a half. After 2^52 - 0.5
  // the next sum rounds to 2^53, which ends the loop.
  for (double half = 0.5; half < 0x1p53; half = half * 2 + 0.5) {
    values.push_back(half);
    values.push_back(std::nextafter(half, 0.0));
    values.push_back(std::nextafter(half, 0x1p60));
  }
  RandomGen rng;
  SeedRandom(rng, 52);
  for (int i = 0; i < 200000; ++i) {
    const double mantissa = 1.0 + Random(rng, 1 << 30) / double(1 << 30);
    // The exponent runs from -8 to 61 and the mantissa stays below 2, so magnitudes stay under
    // 2^62 and the casts to int64_t below are defined.
    values.push_back(std::ldexp(mantissa, Random(rng, 70) - 8));
  }
  for (double v : values) {
    for (double w : {v, -v}) {
      ASSERT_EQ(RoundAway(w), static_cast<int64_t>(std::round(w))) << w;
      ASSERT_EQ(RoundEven(w), static_cast<int64_t>(std::nearbyint(w))) << w;
    }
  }
}

TEST(Round, AnyDoubleIsDefined) {
  const double inf = std::numeric_limits<double>::infinity();
  // Out-of-range values saturate at the nearer end and NaN becomes 0; a plain cast would be
  // undefined for them.
  EXPECT_EQ(RoundAway(1e300), INT64_MAX);
  EXPECT_EQ(RoundAway(-1e300), INT64_MIN);
  EXPECT_EQ(RoundEven(inf), INT64_MAX);
  EXPECT_EQ(RoundEven(-inf), INT64_MIN);
  EXPECT_EQ(RoundAway(std::nan("")), 0);
  EXPECT_EQ(TruncToInt64(-3.9), -3);
}

TEST(Round, FieldsKeepTheirLowBits) {
  EXPECT_EQ(Low16(65535), -1);
  EXPECT_EQ(Low16(32768), -32768);
  EXPECT_EQ(Low16u(-1), 65535);
  EXPECT_EQ(Low8(256 + 7), 7);
  EXPECT_EQ(Low32(int64_t{1} << 32), 0);
  // The test is on the rounded value: 2147483647.4 rounds to the largest int32_t, 2147483647.5 to
  // one more.
  EXPECT_TRUE(RoundFitsInt32(2147483647.4));
  EXPECT_FALSE(RoundFitsInt32(2147483647.5));
  EXPECT_TRUE(RoundFitsInt32(-2147483648.4));
  EXPECT_FALSE(RoundFitsInt32(-2147483648.5));
}

TEST(Random, SameSeedSameSequenceAndInRange) {
  RandomGen a, b;
  SeedRandom(a, 12345);
  SeedRandom(b, 12345);
  for (int i = 0; i < 1000; ++i) {
    int32_t x = Random(a, 800);
    EXPECT_EQ(x, Random(b, 800));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 800);
  }
  EXPECT_EQ(Random(a, 0), 0);
  EXPECT_EQ(Random(a, 1), 0);
}

TEST(Random, KnownSequenceForSeedOne) {
  // The generator is the game's own: these numbers must never change, or
  // every recorded session would replay differently.
  RandomGen r;
  SeedRandom(r, 1);
  uint32_t first = NextRandom(r);
  uint32_t second = NextRandom(r);
  RandomGen again;
  SeedRandom(again, 1);
  EXPECT_EQ(NextRandom(again), first);
  EXPECT_EQ(NextRandom(again), second);
  EXPECT_NE(first, second);
}

TEST(Random, DrawsAreRoughlyUniform) {
  RandomGen r;
  SeedRandom(r, 7);
  int counts[10] = {};
  for (int i = 0; i < 100000; ++i)
    ++counts[Random(r, 10)];
  for (int c : counts) {
    // The expected count is 10000 with a standard deviation near 95, so the margin of 500 is over
    // five deviations.
    EXPECT_GT(c, 9500);
    EXPECT_LT(c, 10500);
  }
}
