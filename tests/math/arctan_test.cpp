#include "math/arctan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <vector>

#include "math/random.h"

namespace {

constexpr double kHalfPi = 0x1.921fb54442d18p0;  // the nearest double to pi/2
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
const double kInf = std::numeric_limits<double>::infinity();

// The distance of two doubles of the same sign in units in the last place.
int64_t UlpsApart(double a, double b) {
  const int64_t d = std::bit_cast<int64_t>(a) - std::bit_cast<int64_t>(b);
  return d < 0 ? -d : d;
}

// A double of random sign and mantissa with its exponent 2^lo .. 2^hi.
double RandomDouble(RandomGen& rng, int lo, int hi) {
  const uint64_t mantissa = (static_cast<uint64_t>(NextRandom(rng)) << 20) ^ NextRandom(rng);
  const uint64_t exponent = static_cast<uint64_t>(1023 + lo + Random(rng, hi - lo + 1));
  const uint64_t sign = static_cast<uint64_t>(NextRandom(rng) & 1) << 63;
  return std::bit_cast<double>(sign | exponent << 52 | (mantissa & ((1ULL << 52) - 1)));
}

// The arguments: magnitudes from 2^-40 to 2^70, the range -4..4 that most
// headings come from, the quotients ArcSin hands over, and a walk of a
// thousand doubles on each side of every place where the reduction changes
// its step or its way (k/32 + 1/64, their reciprocals, 1, 2^-27 and 2^60).
std::vector<double> Arguments() {
  std::vector<double> v;
  RandomGen rng;
  SeedRandom(rng, 2026);
  for (int i = 0; i < 1000000; ++i)
    v.push_back(RandomDouble(rng, -40, 70));
  for (int i = 0; i < 1000000; ++i)
    v.push_back((static_cast<double>(NextRandom(rng)) - 2147483648.0) / 536870912.0);
  for (int i = 0; i < 500000; ++i) {
    const double s = (static_cast<double>(NextRandom(rng)) - 2147483647.5) / 2147483648.0;
    v.push_back(s / std::sqrt(1.0 - s * s));
  }
  std::vector<double> edges = {1.0, 0x1p-27, 0x1p60};
  for (int k = 0; k < 32; ++k) {
    edges.push_back((k + 0.5) / 32);
    edges.push_back(32 / (k + 0.5));
  }
  for (double e : edges) {
    double up = e, down = e;
    for (int i = 0; i < 1000; ++i) {
      v.push_back(up);
      v.push_back(-down);
      up = std::nextafter(up, kInf);
      down = std::nextafter(down, 0.0);
    }
  }
  return v;
}

TEST(ArcTan, SpecialValues) {
  struct Case {
    double x, atan;
  };
  const Case cases[] = {
      {0.0, 0.0},
      {kInf, kHalfPi},
      {-kInf, -kHalfPi},
      {1.0, kQuarterPi},
      {-1.0, -kQuarterPi},
      {0x1p60, kHalfPi},
      {1e300, kHalfPi},
      {-DBL_MAX, -kHalfPi},
      {5e-324, 5e-324},                                // atan x = x below 2^-27
      {-DBL_MIN, -DBL_MIN},                            // and among the subnormals' neighbours
      {0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28},  // just below 2^-27
      {0x1p-27, 0x1p-27},  // 2^-27 - 2^-81/3: a sixth of the last place below
  };
  for (const Case& c : cases)
    EXPECT_EQ(ArcTan(c.x), c.atan) << c.x;
  EXPECT_TRUE(std::signbit(ArcTan(-0.0)));
  EXPECT_EQ(ArcTan(-0.0), 0.0);
  EXPECT_FALSE(std::signbit(ArcTan(0.0)));
  EXPECT_TRUE(std::isnan(ArcTan(std::numeric_limits<double>::quiet_NaN())));
}

// ArcTan is odd, rises with its argument, and agrees with the C library's
// atan to a unit in the last place at most; where long double is wider than
// double, it is within a hair above half a unit of the exact arctangent.
TEST(ArcTan, AgreesWithTheCLibraryAndTheExactValue) {
  const std::vector<double> args = Arguments();
  int64_t differ = 0, maxUlps = 0;
  long double maxError = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const double x = args[i];
    const double mine = ArcTan(x);
    ASSERT_EQ(ArcTan(-x), -mine) << x;
    const int64_t ulps = UlpsApart(mine, std::atan(x));
    if (ulps != 0) ++differ;
    if (ulps > maxUlps) maxUlps = ulps;
    ASSERT_LE(ulps, 1) << std::hexfloat << x;
    if constexpr (LDBL_MANT_DIG >= 64) {
      if (x == 0) continue;
      const long double exact = atanl(x);
      const long double ulp = std::ldexp(1.0L, std::ilogb(exact) - 52);
      const long double error = std::fabs(static_cast<long double>(mine) - exact) / ulp;
      if (error > maxError) maxError = error;
      ASSERT_LE(error, 0.5L + 1.0L / 256) << std::hexfloat << x;
    }
  }
  // The walks around each step: a rise from one double to the next never
  // turns into a fall (nor a fall into a rise).
  for (size_t i = 2500000; i + 2 < args.size(); ++i) {
    const double a = std::fabs(args[i]), b = std::fabs(args[i + 2]);
    const double fa = std::fabs(ArcTan(args[i])), fb = std::fabs(ArcTan(args[i + 2]));
    if (a < b) {
      ASSERT_LE(fa, fb) << std::hexfloat << a << " " << b;
    } else if (a > b) {
      ASSERT_GE(fa, fb) << std::hexfloat << a << " " << b;
    }
  }
  std::cout << "ArcTan over " << args.size() << " arguments: " << differ
            << " differ from the C library's atan, by at most " << maxUlps
            << " ulp; largest error against long double " << static_cast<double>(maxError)
            << " ulp\n";
  // Both are nearly always the nearest double: they part only next to ties.
  EXPECT_LT(differ, static_cast<int64_t>(args.size() / 1000));
}

}  // namespace
