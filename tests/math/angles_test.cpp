#include "math/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "math/random.h"

namespace {

constexpr double kPi = 3.14159265358979324;

TEST(Angles, Distance) {
  EXPECT_EQ(Distance(0, 0, 3, 4), 5.0);
  EXPECT_EQ(Distance(3, 4, 0, 0), 5.0);
  EXPECT_EQ(Distance(-7.5, 2.25, -7.5, 2.25), 0.0);
}

TEST(Angles, ArcSinIsExactAtItsEnds) {
  EXPECT_NEAR(ArcSin(0.5), kPi / 6, 1e-15);
  EXPECT_NEAR(ArcSin(-0.5), -kPi / 6, 1e-15);
  EXPECT_EQ(ArcSin(0.0), 0.0);
  EXPECT_EQ(ArcSin(1.0), 1.57079632679489662);
  EXPECT_EQ(ArcSin(-1.0), -1.57079632679489662);
}

// The arcsine takes the game's own arctangent, not the C library's. For
// each of these sines (a coordinate difference over a distance, as steering
// forms them) the result is the double nearest to atan(s / sqrt(1 - s * s)),
// checked against 64-bit and 113-bit long double, while glibc's atan (its
// FMA and its plain x86-64 code) and musl's give the neighbour. A battle
// would not show the difference: headings are rounded to whole degrees.
TEST(Angles, ArcSinIsTheNearestDoubleWhereCLibrariesMiss) {
  struct Case {
    double s, arcsin;
  };
  const Case cases[] = {
      {-0x1.759647bc9b1dcp-4, -0x1.761b6118e45d5p-4},
      {-0x1.7812a0966ccp-4, -0x1.789a685f3dbb7p-4},
      {-0x1.d5e34830cb838p-4, -0x1.d6ecb4132ee2dp-4},
      {-0x1.f3845f22f865ap-4, -0x1.f4c37bb18de1bp-4},
      {0x1.7608b4f6b80d5p-4, 0x1.768e49149c891p-4},
      {0x1.bd924b45f9d91p-4, 0x1.be7477f6b6264p-4},
      {0x1.e54589b98d743p-3, 0x1.e9ee674d64af7p-3},
      {0x1.f4f8820d861a9p-4, 0x1.f63a6d251d77fp-4},
  };
  for (const Case& c : cases) {
    for (double sign : {1.0, -1.0}) {
      const double got = ArcSin(sign * c.s);
      EXPECT_EQ(got, sign * c.arcsin) << std::hexfloat << "ArcSin(" << sign * c.s << ") gives "
                                      << got << ", not " << sign * c.arcsin;
    }
  }
}

TEST(Angles, ArcSinStopsOutsideItsDomain) {
  for (double x : {1.0001, -1.0001, std::nextafter(1.0, 2.0), 1e300,
                   std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(ArcSin(x), DomainStop) << x;
  }
}

TEST(Angles, AngleOfPicksTheHalfByTheCosine) {
  struct Case {
    double s, c, angle;
  };
  const Case cases[] = {
      {0, 1, 0},
      {1, 0, kPi / 2},
      {0, -1, kPi},
      {-1, 0, 3 * kPi / 2},
      {-0.5, 0.8, 11 * kPi / 6},
      {0, 0, kPi},  // both signs zero: the third case wins
      {0.5, -0.1, 5 * kPi / 6},
      {-0.5, -0.1, 7 * kPi / 6},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(AngleOf(k.s, k.c), k.angle, 1e-14) << k.s << " " << k.c;
  EXPECT_THROW(AngleOf(1.5, 0.0), DomainStop);
}

TEST(Angles, RadToDeg) {
  EXPECT_EQ(RadToDeg(kPi), 180.0);
}

TEST(Angles, DirectionGivesHeadingsAndTheDistance) {
  struct Case {
    double x2, y2;
    int heading;
    double d;
  };
  const Case cases[] = {
      {0, 10, 0, 10},    {10, 0, 90, 10},         {0, -10, 180, 10},
      {-10, 0, 270, 10}, {-0.001, 1000, 360, -1}, {10, 10, 45, -1},
  };
  for (const Case& k : cases) {
    double d = -5;
    EXPECT_EQ(Direction(0, 0, k.x2, k.y2, d), k.heading) << k.x2 << " " << k.y2;
    if (k.d >= 0) {
      EXPECT_EQ(d, k.d);
    }
    EXPECT_NEAR(d, std::hypot(k.x2, k.y2), 1e-9);
  }
}

TEST(Angles, CoincidentPointsFaceOneEighty) {
  double d = 0;
  EXPECT_EQ(Direction(5, 5, 5, 5, d), 180);
  EXPECT_EQ(d, 0.001);
}

// Whatever the points, Direction stays within 0..360 and never reaches the
// domain stop of ArcSin.
TEST(Angles, DirectionNeverStops) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double odd[][4] = {
      {0, 0, 1e200, 1e200},  {0, 0, -1e-300, 1e-300}, {1e15, 1e15, 1e15 + 1, 1e15},
      {0, 0, inf, 0},        {0, 0, nan, 1},          {nan, nan, nan, nan},
      {-1e308, 0, 1e308, 0}, {0, 0, 5e-324, 0},       {0, 0, 0, -5e-324},
  };
  for (const auto& p : odd) {
    double d = 0;
    int h = -1;
    EXPECT_NO_THROW(h = Direction(p[0], p[1], p[2], p[3], d)) << p[0] << " " << p[2];
    EXPECT_GE(h, 0);
    EXPECT_LE(h, 360);
  }
  RandomGen rng;
  SeedRandom(rng, 7);
  for (int i = 0; i < 100000; ++i) {
    double x1 = (Random(rng, 2000001) - 1000000) / 997.0;
    double y1 = (Random(rng, 2000001) - 1000000) / 991.0;
    double x2 = x1 + (Random(rng, 2001) - 1000) / 983.0;
    double y2 = y1 + (Random(rng, 2001) - 1000) / 977.0;
    double d = 0;
    int h = Direction(x1, y1, x2, y2, d);
    ASSERT_GE(h, 0);
    ASSERT_LE(h, 360);
    ASSERT_GT(d, 0);
  }
}

}  // namespace
