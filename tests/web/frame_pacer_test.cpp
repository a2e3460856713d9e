#include "platform/web/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lib/gl_speed.h"

namespace {

// The web backend's time, on a clock the test moves: the game's own
// WaitFrame paced by a browser that calls in once per display frame.
class PacedHost : public Backend {
 public:
  void VideoModeChanged(PC&, uint8_t) override {}
  void Present(PC&) override {}
  void FrameStart(PC&, uint32_t) override {}
  void FrameEnd(PC&, uint32_t) override {}
  void WaitForTick(PC& pc) override {
    pacer.TakeNextTick(nowMs);
    pc.DeliverTick();
  }
  uint64_t Nanoseconds() override { return pacer.Nanoseconds(nowMs); }
  TimeOfDay Clock() override { return {}; }

  double nowMs = 0;
  FramePacer pacer{0};
};

class FramePacerTest : public ::testing::Test {
 protected:
  FramePacerTest() : pc(host) { InstallTimer(speed, pc); }

  // The browser's callbacks every displayMs until endMs; each frame's work
  // takes workMs before its WaitFrame(2). Returns the frames run.
  int Run(double displayMs, double workMs, double endMs) {
    int frames = 0;
    // The next callback comes with the first display frame after the last one returned.
    for (double t = host.nowMs; t < endMs;
         t = std::ceil(std::max(host.nowMs, t + 1) / displayMs) * displayMs) {
      host.nowMs = std::max(host.nowMs, t);
      for (uint64_t n = host.pacer.TicksToDeliver(host.nowMs); n > 0; --n)
        pc.DeliverTick();
      int inCallback = 0;
      while (inCallback < 2 && host.pacer.FrameMayStart(host.nowMs)) {
        host.nowMs += workMs;
        WaitFrame(speed, pc, 2);
        ++inCallback;
        ++frames;
        idle.push_back(speed.IdleCount);
      }
      maxInCallback = std::max(maxInCallback, inCallback);
    }
    return frames;
  }

  PacedHost host;
  PC pc;
  Speed speed;
  std::vector<int32_t> idle;
  int maxInCallback = 0;
};

constexpr double kTickMs = 65536.0 / 1193182.0 * 1000.0;  // 54.925 ms

TEST_F(FramePacerTest, FastFramesPassTwoPerTickAndTheWaitIsTheTimeLeftOfTheTick) {
  // Ten seconds at 60 display frames a second, 2 ms of work a frame.
  int frames = Run(1000.0 / 60, 2, 10000);
  const int ticks = static_cast<int>(10000 / kTickMs);  // 182
  EXPECT_GE(frames, 2 * ticks - 2);
  EXPECT_LE(frames, 2 * ticks + 2);
  EXPECT_EQ(maxInCallback, 2);
  // Every second frame waits: what is left of its tick after 4 ms of work,
  // less the lateness of the callback after the tick (under one display frame).
  for (size_t i = 3; i < idle.size(); i += 2) {
    EXPECT_LE(idle[i], static_cast<int32_t>((kTickMs - 4) * 100)) << i;
    EXPECT_GE(idle[i], static_cast<int32_t>((kTickMs - 4 - 1000.0 / 60) * 100) - 1) << i;
  }
}

TEST_F(FramePacerTest, SlowFramesRunAsFastAsTheyCanWithoutWaiting) {
  // 40 ms of work a frame: more than half a tick, so no wait ever finds the tick still ahead.
  int frames = Run(1000.0 / 60, 40, 10000);
  EXPECT_GE(frames, 240);  // 10 s / 40 ms, less the callbacks' rounding
  EXPECT_LE(frames, 250);
  EXPECT_EQ(idle.back(), 0);
  EXPECT_LE(maxInCallback, 2);
}

TEST_F(FramePacerTest, AHiddenPageComesBackWithoutCatchingUp) {
  Run(1000.0 / 60, 1, 1000);
  // No callbacks for a minute: the backlog counts as one tick, and the pace goes on.
  host.nowMs = 61000;
  EXPECT_EQ(host.pacer.TicksToDeliver(host.nowMs), 1u);
  EXPECT_EQ(host.pacer.TicksToDeliver(host.nowMs), 0u);
  int frames = Run(1000.0 / 60, 1, 62000);
  EXPECT_GE(frames, 34);
  EXPECT_LE(frames, 40);
}

TEST_F(FramePacerTest, APauseStopsThePcsTimeAndThePaceGoesOnAfterIt) {
  Run(1000.0 / 60, 1, 1000);
  const uint64_t ticks = host.pacer.Delivered();
  const uint64_t clock = host.pacer.Nanoseconds(host.nowMs);
  host.pacer.Hold(true, host.nowMs);
  host.nowMs += 30000;  // half a minute paused: no tick, the game's clock stands
  EXPECT_EQ(host.pacer.TicksToDeliver(host.nowMs), 0u);
  EXPECT_EQ(host.pacer.Nanoseconds(host.nowMs), clock);
  host.pacer.Hold(false, host.nowMs);
  EXPECT_EQ(host.pacer.Nanoseconds(host.nowMs), clock);
  EXPECT_EQ(host.pacer.TicksToDeliver(host.nowMs), 0u);
  // The next second after it runs as the one before did: two frames a tick.
  int frames = Run(1000.0 / 60, 1, host.nowMs + 1000);
  EXPECT_EQ(host.pacer.Delivered() - ticks, 18u);
  EXPECT_GE(frames, 35);
  EXPECT_LE(frames, 38);
}

TEST(FramePacer, TheGamesClockNeverRunsBeforeTheTickItTook) {
  FramePacer p(1000);  // the page's clock stood at 1 s when the game started
  EXPECT_EQ(p.TicksToDeliver(1000 + kTickMs - 0.01), 0u);
  EXPECT_EQ(p.TicksToDeliver(1000 + kTickMs + 0.01), 1u);
  EXPECT_EQ(p.Delivered(), 1u);
  EXPECT_TRUE(p.FrameMayStart(1000 + kTickMs + 1));
  // A wait with no tick due takes tick 2 ahead of the clock.
  p.TakeNextTick(1000 + kTickMs + 1);
  EXPECT_EQ(p.Delivered(), 2u);
  EXPECT_FALSE(p.FrameMayStart(1000 + kTickMs + 2));
  EXPECT_EQ(p.Nanoseconds(1000 + kTickMs + 2), 109850802u);  // tick 2's time
  EXPECT_TRUE(p.FrameMayStart(1000 + 2 * kTickMs + 0.01));
  EXPECT_EQ(p.Nanoseconds(1000 + 3 * kTickMs), static_cast<uint64_t>(3 * kTickMs * 1e6 + 0.5));
  // A wait that finds ticks come due takes them at once, as one.
  p.TakeNextTick(1000 + 5 * kTickMs + 0.01);
  EXPECT_EQ(p.Delivered(), 5u);
  EXPECT_EQ(p.TicksToDeliver(1000 + 5 * kTickMs + 0.02), 0u);
}

}  // namespace
