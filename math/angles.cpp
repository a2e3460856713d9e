#include "math/angles.h"

#include <cmath>

// TODO(battle issue): the angle functions in full.
double Distance(double x1, double y1, double x2, double y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double ArcSin(double x) {
  if (x > 1.0 || x < -1.0) throw DomainStop{};
  return std::asin(x);
}

double RadToDeg(double x) { return x * 57.29577951308232; }

double AngleOf(double s, double) { return ArcSin(s); }

int Direction(double x1, double y1, double x2, double y2, double& d) {
  d = Distance(x1, y1, x2, y2);
  return 0;
}
