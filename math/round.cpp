#include "math/round.h"

#include <cmath>

namespace {

// 2^63 as a double; every double below it in magnitude converts to int64_t exactly.
constexpr double kTwoTo63 = 9223372036854775808.0;

}  // namespace

int64_t SaturatedWhole(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= kTwoTo63) return INT64_MAX;
  if (whole < -kTwoTo63) return INT64_MIN;
  return static_cast<int64_t>(whole);
}

int64_t TruncToInt64(double v) {
  return SaturatedWhole(std::trunc(v));
}

bool RoundFitsInt32(double v) {
  double r = std::round(v);
  return r >= -2147483648.0 && r <= 2147483647.0;
}
