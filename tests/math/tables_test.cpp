/*
 * Checks the sine and cosine tables against known values and exact decimal texts, then the
 * functions that turn degrees into table subscripts. Each table test builds its own Tables and
 * runs both Init functions before it reads an entry. Degree 360 keeps its own entry instead of
 * folding to 0, which the index functions rely on.
 */
#include "math/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "math/exact_degrees.h"

TEST(Tables, EntriesBelongToTheirOwnDegree) {
  Tables t;
  EXPECT_TRUE(InitSinTable(t));
  EXPECT_TRUE(InitCosTable(t));
  struct Case {
    int degree;
    double sin, cos;
  };
  const Case cases[] = {{0, 0.0, 1.0},
                        {30, 0.5, 0.8660254037844386},
                        {60, 0.8660254037844386, 0.5},
                        {90, 1.0, 0.0},
                        {180, 0.0, -1.0},
                        {270, -1.0, 0.0},
                        {360, 0.0, 1.0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(t.SinTable[c.degree], c.sin, 1e-12) << c.degree;
    EXPECT_NEAR(t.CosTable[c.degree], c.cos, 1e-12) << c.degree;
  }
  EXPECT_EQ(t.SinTable[0], 0.0);
  EXPECT_EQ(t.SinTable[90], 1.0);
  EXPECT_EQ(t.CosTable[0], 1.0);
  EXPECT_EQ(t.CosTable[180], -1.0);
  EXPECT_EQ(t.SinTable.size(), 361u);
  EXPECT_EQ(t.CosTable.size(), 361u);
}

// Every entry is the nearest double to the exact sine or cosine of its
// degree (strtod rounds a decimal text to the nearest double), to the last
// bit, and no zero is a negative zero.
TEST(Tables, EveryEntryIsTheNearestDoubleToTheExactValue) {
  Tables t;
  InitSinTable(t);
  InitCosTable(t);
  for (int i = 0; i <= 360; ++i) {
    EXPECT_EQ(t.SinTable[i], std::strtod(kExactDegrees[i].Sin, nullptr)) << "sin " << i;
    EXPECT_EQ(t.CosTable[i], std::strtod(kExactDegrees[i].Cos, nullptr)) << "cos " << i;
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a zero needs its own check.
    EXPECT_FALSE(std::signbit(t.SinTable[i]) && t.SinTable[i] == 0) << "sin " << i;
    EXPECT_FALSE(std::signbit(t.CosTable[i]) && t.CosTable[i] == 0) << "cos " << i;
  }
  // The paired table runs to 720, so a sum of two subscripts from 0..360 needs no wrapping; 361
  // must match degree 1, and 720 degree 360.
  for (int d = 0; d <= 720; ++d) {
    const ExactDegree& e = kExactDegrees[d <= 360 ? d : d - 360];
    EXPECT_EQ(t.SinCosTable[d][0], std::strtod(e.Sin, nullptr)) << d;
    EXPECT_EQ(t.SinCosTable[d][1], std::strtod(e.Cos, nullptr)) << d;
  }
}

TEST(Tables, DegToRad) {
  EXPECT_DOUBLE_EQ(DegToRad(180), Pi);
  EXPECT_EQ(DegToRad(0), 0.0);
  EXPECT_DOUBLE_EQ(DegToRad(-90), -Pi / 2);
}

TEST(Tables, TableIndexKeepsZeroToThreeSixty) {
  struct Case {
    int64_t in;
    int out;
  };
  // Values already in 0..360 stay as they are, others are reduced to 0..359: 360 stays 360, but
  // 720 gives 0. INT64_MIN leaves remainder -8, hence 352.
  const Case cases[] = {{0, 0},    {359, 359}, {360, 360},  {361, 1},         {-1, 359},
                        {-360, 0}, {720, 0},   {1000, 280}, {INT64_MIN, 352}, {INT64_MAX, 7}};
  for (const Case& k : cases)
    EXPECT_EQ(TableIndex(k.in), k.out) << k.in;
}

TEST(Tables, HeadingIndexRoundsHalvesAwayFromZero) {
  EXPECT_EQ(HeadingIndex(0.49), 0);
  EXPECT_EQ(HeadingIndex(0.5), 1);
  EXPECT_EQ(HeadingIndex(359.5), 360);
  EXPECT_EQ(HeadingIndex(360.4), 360);
  // Rounds to -1 first and wraps after that, giving 359.
  EXPECT_EQ(HeadingIndex(-0.5), 359);
}
