#include "platform/desktop/tick_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(TickTimer, WhileHeldTicksComeOnlyOneByOneAndThePcsTimeGoesWithThem) {
  TickTimer timer;
  std::atomic<int> ticks{0};
  timer.Hold(true);
  timer.Start([&] { ++ticks; });
  std::this_thread::sleep_for(std::chrono::milliseconds(120));  // two ticks' time, held
  EXPECT_EQ(ticks.load(), 0);
  EXPECT_LT(timer.PcNow(), TickTimeNs(1));

  EXPECT_TRUE(timer.StepTick());
  EXPECT_EQ(ticks.load(), 1) << "at once, on this thread";
  EXPECT_EQ(timer.PcNow(), TickTimeNs(1));
  EXPECT_TRUE(timer.StepTick());
  EXPECT_EQ(timer.PcNow(), TickTimeNs(2));

  // Frames run elsewhere took the PC's time far on: the ticks it passed never
  // come, the next one is due a tick later.
  timer.AdvanceTo(TickTimeNs(500) + 7);
  EXPECT_EQ(timer.PcNow(), TickTimeNs(500) + 7);
  timer.AdvanceTo(TickTimeNs(3));
  EXPECT_EQ(timer.PcNow(), TickTimeNs(500) + 7) << "never back";
  timer.Hold(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_LE(ticks.load(), 3) << "no burst of the ticks passed";
  EXPECT_FALSE(timer.StepTick()) << "only while held";
  timer.Stop();
}

}  // namespace
