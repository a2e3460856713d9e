#include "math/tables.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(HeadingIndex(-0.5), 359);
}
