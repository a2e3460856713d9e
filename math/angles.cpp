#include "math/angles.h"

#include <algorithm>
#include <cmath>

#include "math/arctan.h"
#include "math/round.h"

namespace {

constexpr double kPi = 3.14159265358979324;
constexpr double kTwoPi = 6.28318530717958648;
constexpr double kHalfPi = 1.57079632679489662;

}  // namespace

// A coordinate difference divided by a distance is a sine or a cosine, so it
// belongs in -1..1. Rounding can put it a hair outside (and a NaN from a
// craft with no sane position would match none of the cases of AngleOf), so
// the quotient is held inside -1..1 before it reaches ArcSin: ordinary play
// never ends in the domain stop. A NaN counts as 0.
double UnitQuotient(double q) {
  if (std::isnan(q)) return 0.0;
  return std::clamp(q, -1.0, 1.0);
}

double Distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double ArcSin(double x) {
  if (x > 1.0 || x < -1.0) throw DomainStop{};
  if (x == 0.0) return 0.0;
  if (x == 1.0) return kHalfPi;
  if (x == -1.0) return -kHalfPi;
  return ArcTan(x / std::sqrt(1.0 - x * x));
}

double RadToDeg(double x) {
  return x * 57.29577951308232;
}

double AngleOf(double s, double c) {
  // The four cases in their order; a later match replaces an earlier one.
  double theta = 0.0;
  if (c >= 0.0 && s >= 0.0) theta = ArcSin(s);
  if (c <= 0.0 && s > 0.0) theta = kPi - ArcSin(s);
  if (c <= 0.0 && s <= 0.0) theta = kPi - ArcSin(s);
  if (c >= 0.0 && s < 0.0) theta = ArcSin(s) + kTwoPi;
  return theta;
}

int Direction(double x1, double y1, double x2, double y2, double& d) {
  d = std::sqrt((y1 - y2) * (y1 - y2) + (x2 - x1) * (x2 - x1));
  if (d == 0.0) d = 0.001;
  double s = UnitQuotient((x2 - x1) / d);
  double c = UnitQuotient((y2 - y1) / d);
  int64_t degrees = RoundEven(RadToDeg(AngleOf(s, c)));
  return static_cast<int>(std::clamp<int64_t>(degrees, 0, 360));
}
