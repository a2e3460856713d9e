// The PC's timer as a host session keeps it: on the host's clock, which the
// session reads but never waits on.
//
// Each run of the program has its own tick schedule: tick n is due
// TickTimeNs(n) after the run's start, on the PC's time (PcTime: at the
// speed in force, standing while held). The host's loop calls in when the
// session asks to be woken: the ticks that have come due are delivered, and
// frames run while no tick has been taken ahead of the clock. A frame whose
// wait finds no new tick takes the next one at once, ahead of the clock, so
// that at most two frames pass per tick and nothing ever blocks.
//
// The frames of a seek run on a virtual clock instead, as the headless
// runner's: each wait takes the next tick at once and the game's clock is
// that tick's time. When the seek lands, the PC's time goes on from there.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/pc_speed.h"

class SessionClock {
 public:
  // A backlog longer than this (a stalled host) is dropped: the game sees
  // one tick for it, as after any slow frame.
  static constexpr uint64_t MaxBacklog = 4;

  explicit SessionClock(uint64_t realNs = 0) : time_(realNs), realNs_(realNs) {}

  // The host's clock now; it never goes back.
  void SetReal(uint64_t realNs);
  uint64_t Real() const { return realNs_; }

  // A new run begins: its schedule starts at tick 0, now.
  void NewRun();

  // A keyframe's run goes on from its tick: the schedule as if the run had
  // begun that tick's time ago (it runs on the virtual clock, BeginFast).
  void ResumeRun(uint64_t delivered) {
    NewRun();
    delivered_ = delivered;
  }

  // The player has gone back to a keyframe of this run (F2): the schedule
  // goes on from its tick, now.
  void ResumeLive(uint64_t delivered) {
    const uint64_t now = time_.Now(realNs_);
    const uint64_t since = TickTimeNs(delivered);
    runStart_ = now > since ? now - since : 0;
    delivered_ = delivered;
  }

  // The ticks to deliver now: those that have come due since the last call.
  uint64_t TicksToDeliver();
  // No tick has been taken ahead of the clock.
  bool FrameMayStart() const { return DueBy() >= delivered_; }
  // A wait for the next tick: the one that is due, or the next one ahead of
  // the clock; on the virtual clock always the next. The caller delivers it.
  void TakeTick();
  // The game's clock: the run's time, never before the last tick taken.
  uint64_t Nanoseconds() const;
  // The last tick delivered or taken.
  uint64_t Delivered() const { return delivered_; }

  // The frames of a seek, on the virtual clock.
  void BeginFast();
  void EndFast();
  bool Fast() const { return fast_; }

  // The player's pause: the PC's time stands.
  void Freeze(bool frozen);
  PcSpeed Speed() const { return time_.Speed(); }
  void SetSpeed(PcSpeed s) { time_.SetSpeed(s, realNs_); }

  // The moment of the host's clock at which the next frame may start; none
  // while the PC's time stands.
  std::optional<uint64_t> FrameDueAt() const;

 private:
  uint64_t RunNs() const;  // the PC's time since the run's start
  uint64_t DueBy() const;  // the last tick due by RunNs
  void UpdateHold() { time_.Hold(frozen_ || fast_, realNs_); }

  PcTime time_;
  uint64_t realNs_;
  uint64_t runStart_ = 0;   // the PC's time at the run's start
  uint64_t delivered_ = 0;  // the last tick delivered (dropped ones count as delivered)
  bool fast_ = false;
  bool frozen_ = false;
};
