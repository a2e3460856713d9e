#include "platform/desktop/tick_timer.h"

#include <gtest/gtest.h>

namespace {

TEST(TickTimer, TicksFollowThePitsRateWithoutDrift) {
  EXPECT_EQ(TickTimeNs(0), 0u);
  EXPECT_EQ(TickTimeNs(1), 54925401u);  // 65,536 / 1,193,182 s, rounded down
  // After 1,193,182 ticks exactly 65,536 seconds have passed: no error adds up.
  EXPECT_EQ(TickTimeNs(1193182), 65536ull * 1000000000ull);
  // A day and more of ticks: still exact at every multiple of the rate.
  EXPECT_EQ(TickTimeNs(3 * 1193182ull), 3 * 65536ull * 1000000000ull);
}

}  // namespace
