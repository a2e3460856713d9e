/*
 * Checks the arithmetic that turns the host's nanoseconds into the emulated PC's time at a chosen
 * speed. The speed is a power of two held as an exponent, and PcTime can change it, stop or jump
 * ahead while keeping the point already reached. TickTimeNs gives due times, which RealAt turns
 * back into host times. Host times are handed in as arguments, so no test has to wait.
 */
#include "platform/pc/pc_speed.h"

#include <gtest/gtest.h>

namespace {

TEST(PcSpeed, TicksFollowThePitsRateWithoutDrift) {
  EXPECT_EQ(TickTimeNs(0), 0u);
  EXPECT_EQ(TickTimeNs(1), 54925401u);  // 65,536 / 1,193,182 s, rounded down
  // After 1,193,182 ticks exactly 65,536 seconds have passed: no error adds up.
  EXPECT_EQ(TickTimeNs(1193182), 65536ull * 1000000000ull);
  // A day and more of ticks: still exact at every multiple of the rate.
  EXPECT_EQ(TickTimeNs(3 * 1193182ull), 3 * 65536ull * 1000000000ull);
}

TEST(PcSpeed, HalvedAndDoubledFromAQuarterToEightTimes) {
  // A new PcSpeed is x1, exponent 0. Three doublings reach x8, exponent 3, and a fourth changes
  // nothing; downwards the stop is x1/4, exponent -2.
  PcSpeed s;
  EXPECT_EQ(SpeedText(s), "\u00d71");
  const char* const faster[] = {"\u00d72", "\u00d74", "\u00d78", "\u00d78"};
  for (const char* text : faster) {
    s = Faster(s);
    EXPECT_EQ(SpeedText(s), text);
  }
  const char* const slower[] = {"\u00d74",      "\u00d72",      "\u00d71",
                                "\u00d7\u00bd", "\u00d7\u00bc", "\u00d7\u00bc"};
  for (const char* text : slower) {
    s = Slower(s);
    EXPECT_EQ(SpeedText(s), text);
  }
  // Host time is PC time divided by 2 to the exponent: 800 / 8 = 100, and 800 * 4 = 3200.
  EXPECT_EQ(RealNs(800, PcSpeed{3}), 100u);
  EXPECT_EQ(RealNs(800, PcSpeed{-2}), 3200u);
}

TEST(PcTime, RunsAtItsSpeedAndStandsWhileHeld) {
  // The host's clock in milliseconds; the PC's time in milliseconds too.
  constexpr uint64_t ms = 1000000;
  PcTime t(1000 * ms);
  enum class Do { Nothing, Speed, Hold, Free, Advance };
  struct Step {
    uint64_t realMs;
    Do what;
    int64_t value;  // the speed's exponent, or the PC's time to advance to
    uint64_t pcMs;  // the PC's time then
  } steps[] = {
      {1000, Do::Nothing, 0, 0},       {1500, Do::Nothing, 0, 500},
      {1500, Do::Speed, 3, 500},       {1600, Do::Nothing, 0, 1300},  // x8
      {1700, Do::Hold, 0, 2100},       {9000, Do::Nothing, 0, 2100},  // held: stands
      {9000, Do::Speed, -2, 2100},     {9400, Do::Nothing, 0, 2100},  // a speed while held
      {9400, Do::Free, 0, 2100},       {9800, Do::Nothing, 0, 2200},  // x1/4 from where it stood
      {9800, Do::Advance, 5000, 5000}, {10200, Do::Nothing, 0, 5100},
      {10200, Do::Advance, 10, 5100},  {10200, Do::Speed, 0, 5100},  // never back
      {10300, Do::Nothing, 0, 5200},
  };
  int n = 0;
  // All steps share one clock, so each time builds on the one before: at x8 the 100 ms from 1500
  // to 1600 add 800 to 500, giving 1300.
  for (const Step& s : steps) {
    ++n;
    const uint64_t real = s.realMs * ms;
    switch (s.what) {
      case Do::Nothing:
        break;
      case Do::Speed:
        t.SetSpeed(PcSpeed{static_cast<int>(s.value)}, real);
        break;
      case Do::Hold:
        t.Hold(true, real);
        break;
      case Do::Free:
        t.Hold(false, real);
        break;
      case Do::Advance:
        t.AdvanceTo(static_cast<uint64_t>(s.value) * ms, real);
        break;
    }
    EXPECT_EQ(t.Now(real), s.pcMs * ms) << "step " << n;
  }
}

TEST(PcTime, TellsWhenThePcReachesATimeAtEverySpeed) {
  for (int e = SlowestSpeedExponent; e <= FastestSpeedExponent; ++e) {
    PcTime t(7000);
    t.SetSpeed(PcSpeed{e}, 7000);
    for (uint64_t tick : {1u, 2u, 18u, 1000u}) {
      const uint64_t due = TickTimeNs(tick);
      // RealAt must give the first nanosecond at which the time is reached, so it rounds up: at
      // x8, tick 1 needs 54925401 / 8 = 6865675.125, hence 6865676 after the start at 7000.
      const uint64_t at = t.RealAt(due);
      EXPECT_GE(t.Now(at), due) << e << ", tick " << tick;
      EXPECT_LT(t.Now(at - 1), due) << e << ", tick " << tick;
    }
    EXPECT_EQ(t.RealAt(0), 7000u) << "a time already reached is due at once";
  }
}

TEST(PcTime, TheTimeOfDayGoesOnFromTheStartAndPastMidnight) {
  const uint64_t start = HundredthsOf(TimeOfDay{23, 59, 58, 50});
  EXPECT_EQ(start, 8639850u);
  struct Case {
    uint64_t pcNs;
    TimeOfDay t;
  } cases[] = {
      {0, {23, 59, 58, 50}},      {9999999, {23, 59, 58, 50}},    {10000000, {23, 59, 58, 51}},
      {1500000000, {0, 0, 0, 0}}, {3610000000000, {1, 0, 8, 50}},
  };
  for (const Case& c : cases) {
    // Whole hundredths of 10,000,000 ns are added and the sum wraps at a day's 8640000: 1.5 s
    // makes 8639850 + 150 = 8640000, which is midnight.
    const TimeOfDay d = TimeOfDayAfter(start, c.pcNs);
    EXPECT_EQ(HundredthsOf(d), HundredthsOf(c.t)) << c.pcNs;
  }
}

}  // namespace
