// The session's clock paced by a host that calls in once per display frame,
// as the page's browser does: the game's own WaitFrame, two frames a tick,
// the waits it measures, a stalled host and a pause.
#include <gtest/gtest.h>

#include <cmath>

#include "lib/gl_speed.h"
#include "platform/session/session_clock.h"

namespace {

uint64_t Ns(double ms) {
  return static_cast<uint64_t>(ms * 1e6 + 0.5);
}

// The session's time, on a clock the test moves: the game's own WaitFrame
// paced by a host that calls in once per display frame.
class PacedHost : public Backend {
 public:
  void VideoModeChanged(PC&, uint8_t) override {}
  void Present(PC&) override {}
  void FrameStart(PC&, uint32_t) override {}
  void FrameEnd(PC&, uint32_t) override {}
  void WaitForTick(PC& pc) override {
    At(nowMs);
    clock.TakeTick();
    pc.DeliverTick();
  }
  uint64_t Nanoseconds() override {
    At(nowMs);
    return clock.Nanoseconds();
  }
  TimeOfDay Clock() override { return {}; }
  SessionClock& At(double ms) {
    clock.SetReal(Ns(ms));
    return clock;
  }

  double nowMs = 0;
  SessionClock clock{0};
};

class SessionPace : public ::testing::Test {
 protected:
  SessionPace() : pc(host) {
    host.clock.NewRun();
    InstallTimer(speed, pc);
  }

  // The browser's callbacks every displayMs until endMs; each frame's work
  // takes workMs before its WaitFrame(2). Returns the frames run.
  int Run(double displayMs, double workMs, double endMs) {
    int frames = 0;
    // The next callback comes with the first display frame after the last one returned.
    for (double t = host.nowMs; t < endMs;
         t = std::ceil(std::max(host.nowMs, t + 1) / displayMs) * displayMs) {
      host.nowMs = std::max(host.nowMs, t);
      for (uint64_t n = host.At(host.nowMs).TicksToDeliver(); n > 0; --n)
        pc.DeliverTick();
      int inCallback = 0;
      while (inCallback < 2 && host.At(host.nowMs).FrameMayStart()) {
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

TEST_F(SessionPace, FastFramesPassTwoPerTickAndTheWaitIsTheTimeLeftOfTheTick) {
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

TEST_F(SessionPace, SlowFramesRunAsFastAsTheyCanWithoutWaiting) {
  // 40 ms of work a frame: more than half a tick, so no wait ever finds the tick still ahead.
  int frames = Run(1000.0 / 60, 40, 10000);
  EXPECT_GE(frames, 240);  // 10 s / 40 ms, less the callbacks' rounding
  EXPECT_LE(frames, 250);
  EXPECT_EQ(idle.back(), 0);
  EXPECT_LE(maxInCallback, 2);
}

TEST_F(SessionPace, AHiddenPageComesBackWithoutCatchingUp) {
  Run(1000.0 / 60, 1, 1000);
  // No callbacks for a minute: the backlog counts as one tick, and the pace goes on.
  host.nowMs = 61000;
  EXPECT_EQ(host.At(host.nowMs).TicksToDeliver(), 1u);
  EXPECT_EQ(host.At(host.nowMs).TicksToDeliver(), 0u);
  int frames = Run(1000.0 / 60, 1, 62000);
  EXPECT_GE(frames, 34);
  EXPECT_LE(frames, 40);
}

TEST_F(SessionPace, APauseStopsThePcsTimeAndThePaceGoesOnAfterIt) {
  Run(1000.0 / 60, 1, 1000);
  const uint64_t ticks = host.clock.Delivered();
  const uint64_t clock = host.At(host.nowMs).Nanoseconds();
  host.At(host.nowMs).Freeze(true);
  host.nowMs += 30000;  // half a minute paused: no tick, the game's clock stands
  EXPECT_EQ(host.At(host.nowMs).TicksToDeliver(), 0u);
  EXPECT_EQ(host.At(host.nowMs).Nanoseconds(), clock);
  host.At(host.nowMs).Freeze(false);
  EXPECT_EQ(host.At(host.nowMs).Nanoseconds(), clock);
  EXPECT_EQ(host.At(host.nowMs).TicksToDeliver(), 0u);
  // The next second after it runs as the one before did: two frames a tick.
  int frames = Run(1000.0 / 60, 1, host.nowMs + 1000);
  EXPECT_EQ(host.clock.Delivered() - ticks, 18u);
  EXPECT_GE(frames, 35);
  EXPECT_LE(frames, 38);
}

TEST(SessionClockPace, TheGamesClockNeverRunsBeforeTheTickItTook) {
  SessionClock p(Ns(1000));  // the host's clock stood at 1 s when the game started
  p.NewRun();
  auto at = [&p](double ms) -> SessionClock& {
    p.SetReal(Ns(ms));
    return p;
  };
  EXPECT_EQ(at(1000 + kTickMs - 0.01).TicksToDeliver(), 0u);
  EXPECT_EQ(at(1000 + kTickMs + 0.01).TicksToDeliver(), 1u);
  EXPECT_EQ(p.Delivered(), 1u);
  EXPECT_TRUE(at(1000 + kTickMs + 1).FrameMayStart());
  // A wait with no tick due takes tick 2 ahead of the clock.
  at(1000 + kTickMs + 1).TakeTick();
  EXPECT_EQ(p.Delivered(), 2u);
  EXPECT_FALSE(at(1000 + kTickMs + 2).FrameMayStart());
  EXPECT_EQ(at(1000 + kTickMs + 2).Nanoseconds(), 109850802u);  // tick 2's time
  EXPECT_TRUE(at(1000 + 2 * kTickMs + 0.01).FrameMayStart());
  EXPECT_EQ(at(1000 + 3 * kTickMs).Nanoseconds(), Ns(3 * kTickMs));
  // A wait that finds ticks come due takes them at once, as one.
  at(1000 + 5 * kTickMs + 0.01).TakeTick();
  EXPECT_EQ(p.Delivered(), 5u);
  EXPECT_EQ(at(1000 + 5 * kTickMs + 0.02).TicksToDeliver(), 0u);
}

}  // namespace
