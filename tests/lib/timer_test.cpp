#include <gtest/gtest.h>

#include "lib/gl_frame.h"
#include "lib/gl_speed.h"
#include "platform/headless/headless.h"

namespace {

struct Machine {
  HeadlessBackend backend{true};
  PC pc{backend};
  Speed speed;
};

}  // namespace

TEST(Timer, TickCountRunsFrom181BackTo1) {
  Machine m;
  SpeedStart(m.speed);
  EXPECT_EQ(m.speed.TickCount, 0);
  InstallTimer(m.speed, m.pc);
  for (int i = 1; i <= 181; ++i) {
    m.pc.DeliverTick();
    EXPECT_EQ(m.speed.TickCount, i);
  }
  m.pc.DeliverTick();
  EXPECT_EQ(m.speed.TickCount, 1);
}

TEST(Timer, InstallTwiceRestoreOnceLeavesTheSystemHandler) {
  Machine m;
  InterruptHandler system = m.pc.GetVector(TimerInterrupt);
  InstallTimer(m.speed, m.pc);
  InterruptHandler ours = m.pc.GetVector(TimerInterrupt);
  EXPECT_FALSE(ours == system);
  InstallTimer(m.speed, m.pc);
  RestoreTimer(m.speed, m.pc);
  EXPECT_TRUE(m.pc.GetVector(TimerInterrupt) == system);
  RestoreTimer(m.speed, m.pc);
  EXPECT_TRUE(m.pc.GetVector(TimerInterrupt) == system);
  uint8_t before = m.speed.TickCount;
  m.pc.DeliverTick();
  EXPECT_EQ(m.speed.TickCount, before);
}

TEST(Timer, WaitFrameTwoLetsTwoFramesPassPerTick) {
  Machine m;
  InstallTimer(m.speed, m.pc);
  // Frames take no time on the virtual clock: every second call waits one full tick.
  for (int frame = 1; frame <= 20; ++frame) {
    uint64_t before = m.backend.Ticks();
    WaitFrame(m.speed, m.pc, 2);
    EXPECT_EQ(m.backend.Ticks() - before, frame % 2 == 0 ? 1u : 0u) << frame;
  }
  EXPECT_EQ(m.backend.Ticks(), 10u);
  // A full tick of 65,536 / 1,193,182 s waited: 54,925,401 ns / 10,000.
  EXPECT_EQ(m.speed.IdleCount, 5492);
}

TEST(Timer, IdleCountIsZeroWhenTheTickHasAlreadyCome) {
  Machine m;
  InstallTimer(m.speed, m.pc);
  WaitFrame(m.speed, m.pc, 1);
  EXPECT_GT(m.speed.IdleCount, 0);
  m.pc.DeliverTick();  // the frame took longer than a tick
  WaitFrame(m.speed, m.pc, 1);
  EXPECT_EQ(m.speed.IdleCount, 0);
}

TEST(Timer, WaitFrameOneWaitsOnEveryCall) {
  Machine m;
  InstallTimer(m.speed, m.pc);
  for (int i = 1; i <= 5; ++i) {
    WaitFrame(m.speed, m.pc, 1);
    EXPECT_EQ(m.backend.Ticks(), static_cast<uint64_t>(i));
  }
}

TEST(FrameRate, ZeroUntilTheSecondsChangeThenTheFramesOfTheSecond) {
  Machine m;
  FrameCounter f;
  FrameStart(f, m.pc);
  InstallTimer(m.speed, m.pc);
  // 18.2 ticks a second, two frames a tick: the first change of the clock's
  // seconds comes after about 36 frames.
  int frames = 0;
  uint16_t rate = 0;
  while (rate == 0 && frames < 100) {
    rate = FrameRate(f, m.pc);
    WaitFrame(m.speed, m.pc, 2);
    ++frames;
  }
  EXPECT_GE(frames, 36);
  EXPECT_LE(frames, 39);
  EXPECT_EQ(rate, frames);  // the frame that sees the new second counts into the old one
  for (int i = 0; i < 200; ++i) {
    rate = FrameRate(f, m.pc);
    WaitFrame(m.speed, m.pc, 2);
  }
  EXPECT_GE(rate, 36);
  EXPECT_LE(rate, 39);
}

TEST(FrameRate, AClockThatJumpsGivesOneUpdate) {
  Machine m;
  FrameCounter f;
  FrameStart(f, m.pc);
  FrameRate(f, m.pc);
  FrameRate(f, m.pc);
  m.backend.AdvanceClock(18 * 5);  // about five seconds at once
  EXPECT_EQ(FrameRate(f, m.pc), 3);
  EXPECT_EQ(FrameRate(f, m.pc), 3);
}
