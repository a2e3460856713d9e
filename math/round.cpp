#include "math/round.h"

#include <cmath>

namespace {

// 2^63 as a double; every double below it in magnitude converts to int64_t exactly.
constexpr double kTwoTo63 = 9223372036854775808.0;

int64_t Saturate(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= kTwoTo63) return INT64_MAX;
  if (whole < -kTwoTo63) return INT64_MIN;
  return static_cast<int64_t>(whole);
}

}  // namespace

int64_t RoundAway(double v) {
  return Saturate(std::round(v));
}

int64_t RoundEven(double v) {
  // nearbyint rounds in the current mode, which the game never changes from
  // round-to-nearest-even; rint would do the same but may raise inexact.
  return Saturate(std::nearbyint(v));
}

int64_t TruncToInt64(double v) {
  return Saturate(std::trunc(v));
}

bool RoundFitsInt32(double v) {
  double r = std::round(v);
  return r >= -2147483648.0 && r <= 2147483647.0;
}
