#include "math/angles.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979324;
constexpr double kTwoPi = 6.28318530717958648;
constexpr double kHalfPi = 1.57079632679489662;

}  // namespace

double Distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double ArcSin(double x) {
  if (x > 1.0 || x < -1.0) throw DomainStop{};
  if (x == 0.0) return 0.0;
  if (x == 1.0) return kHalfPi;
  if (x == -1.0) return -kHalfPi;
  return std::atan(x / std::sqrt(1.0 - x * x));
}

double RadToDeg(double x) {
  return x * 57.29577951308232;
}

double AngleOf(double s, double c) {
  // The four cases in this order; a later match replaces an earlier one.
  double a = 0.0;
  if (c >= 0.0 && s >= 0.0) a = ArcSin(s);
  if (c <= 0.0 && s > 0.0) a = kPi - ArcSin(s);
  if (c <= 0.0 && s <= 0.0) a = kPi - ArcSin(s);
  if (c >= 0.0 && s < 0.0) a = ArcSin(s) + kTwoPi;
  return a;
}

// TODO(battle issue): Direction.
int Direction(double x1, double y1, double x2, double y2, double& d) {
  d = Distance(x1, y1, x2, y2);
  return 0;
}
