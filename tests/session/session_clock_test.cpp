// The session's clock: ticks on their schedule from each run's start, a
// wait that takes the next tick ahead of the clock, the pause and the speed,
// and the virtual clock of a seek's frames.
#include "platform/session/session_clock.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kStart = 5000000000;  // the host's clock when the session began

TEST(SessionClock, AWaitTakesTheNextTickAheadAndTheNextFrameWaitsForTheClockToReachIt) {
  SessionClock c(kStart);
  c.NewRun();
  EXPECT_TRUE(c.FrameMayStart());
  EXPECT_EQ(c.FrameDueAt(), kStart);
  c.SetReal(kStart + TickTimeNs(1) - 1);
  EXPECT_EQ(c.TicksToDeliver(), 0u);
  c.SetReal(kStart + TickTimeNs(1));
  EXPECT_EQ(c.TicksToDeliver(), 1u);

  // No tick due: the wait takes tick 2 at once; the game's clock is its time.
  c.TakeTick();
  EXPECT_FALSE(c.FrameMayStart());
  EXPECT_EQ(c.Nanoseconds(), TickTimeNs(2));
  EXPECT_EQ(c.FrameDueAt(), kStart + TickTimeNs(2));
  c.SetReal(kStart + TickTimeNs(2));
  EXPECT_TRUE(c.FrameMayStart());
  EXPECT_EQ(c.TicksToDeliver(), 0u) << "taken already";

  // Ticks that came due during a frame end its wait at once, as one.
  c.SetReal(kStart + TickTimeNs(5) + 10);
  c.TakeTick();
  EXPECT_EQ(c.Nanoseconds(), TickTimeNs(5) + 10);
  EXPECT_EQ(c.TicksToDeliver(), 0u);
  // A stalled host: the backlog counts as one tick.
  c.SetReal(kStart + TickTimeNs(60));
  EXPECT_EQ(c.TicksToDeliver(), 1u);
  EXPECT_EQ(c.TicksToDeliver(), 0u);
}

TEST(SessionClock, ThePauseStandsThePcsTimeAndTheSpeedScalesIt) {
  SessionClock c(kStart);
  c.NewRun();
  c.TakeTick();  // tick 1, ahead
  c.Freeze(true);
  EXPECT_FALSE(c.FrameDueAt()) << "paused, nothing is due";
  c.SetReal(kStart + 60000000000);
  EXPECT_EQ(c.TicksToDeliver(), 0u);
  EXPECT_EQ(c.Nanoseconds(), TickTimeNs(1));
  c.Freeze(false);
  const uint64_t resumed = c.Real();
  EXPECT_EQ(c.FrameDueAt(), resumed + TickTimeNs(1)) << "on from where it stood";

  c.SetSpeed(Faster(c.Speed()));  // x2: the PC's time at twice the host's
  EXPECT_EQ(c.FrameDueAt(), resumed + (TickTimeNs(1) + 1) / 2);
  c.SetReal(resumed + (TickTimeNs(3) + 1) / 2);
  EXPECT_EQ(c.TicksToDeliver(), 2u);
}

TEST(SessionClock, ASeeksFramesRunOnTheVirtualClockAndTheTimeGoesOnFromTheirLast) {
  SessionClock c(kStart);
  c.NewRun();
  c.SetReal(kStart + TickTimeNs(3));
  EXPECT_EQ(c.TicksToDeliver(), 3u);
  c.BeginFast();
  for (int i = 0; i < 1000; ++i)
    c.TakeTick();  // at once, whatever the host's clock says
  EXPECT_TRUE(c.FrameMayStart());
  EXPECT_EQ(c.Nanoseconds(), TickTimeNs(1003));
  c.SetReal(kStart + TickTimeNs(20));
  EXPECT_EQ(c.TicksToDeliver(), 0u) << "the host's clock brings no tick meanwhile";
  c.EndFast();
  EXPECT_EQ(c.FrameDueAt(), c.Real()) << "the PC's time went on to the last tick";
  EXPECT_EQ(c.Nanoseconds(), TickTimeNs(1003));
  c.SetReal(c.Real() + TickTimeNs(1));
  EXPECT_EQ(c.TicksToDeliver(), 1u);

  // A run again: its ticks from 0, as a fresh PC's.
  c.NewRun();
  EXPECT_EQ(c.Nanoseconds(), 0u);
  c.BeginFast();
  c.TakeTick();
  EXPECT_EQ(c.Nanoseconds(), TickTimeNs(1));
}

}  // namespace
