// The PC's timer on a clock that the host reads but never waits on (a
// browser's performance.now()): tick n is due n x 65,536 / 1,193,182 seconds
// after the start.
//
// The host's loop calls in once per display frame: it delivers the ticks
// that have come due and then runs frames while FrameMayStart (at most two a
// call). A frame whose WaitFrame finds no new tick takes the next tick at
// once, ahead of the clock, and completes; the next frame starts only when
// the clock has reached that tick. So at most two frames pass per tick, as
// everywhere, and nothing ever blocks. The game's clock (Nanoseconds) never
// runs before the last tick taken, so the wait it measures is the time the
// host then spends idle.
#pragma once

#include <cstdint>

class FramePacer {
 public:
  // A backlog longer than this (a hidden page, a stalled host) is dropped:
  // the game sees one tick for it, as after any slow frame.
  static constexpr uint64_t MaxBacklog = 4;

  explicit FramePacer(double startMs = 0) : startMs_(startMs) {}

  // The ticks to deliver now: those that have come due since the last call.
  uint64_t TicksToDeliver(double nowMs);
  // No tick has been taken ahead of the clock.
  bool FrameMayStart(double nowMs) const;
  // A wait for the next tick: the one that is due, or the next one ahead of
  // the clock. The caller delivers it.
  void TakeNextTick(double nowMs);
  // The game's clock: the host's, but never before the last tick taken.
  uint64_t Nanoseconds(double nowMs) const;

  // Holds the PC's time (the game is paused) or lets it run on: while held,
  // no tick comes due and the game's clock stands; the time held never
  // counts, so the schedule goes on where it stopped.
  void Hold(bool held, double nowMs);

  uint64_t Delivered() const { return delivered_; }

 private:
  // The host's time less the time held, in ms.
  double PcMs(double nowMs) const { return (held_ ? heldAtMs_ : nowMs) - heldMs_; }
  uint64_t DueBy(double nowMs) const;
  uint64_t TickNs(uint64_t n) const;

  double startMs_;
  bool held_ = false;
  double heldAtMs_ = 0;     // when the hold began, on the host's clock
  double heldMs_ = 0;       // the time of the holds that have ended
  uint64_t delivered_ = 0;  // the last tick delivered (dropped ones count as delivered)
};
