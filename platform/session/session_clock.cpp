#include "platform/session/session_clock.h"

void SessionClock::SetReal(uint64_t realNs) {
  if (realNs > realNs_) realNs_ = realNs;
}

void SessionClock::NewRun() {
  runStart_ = time_.Now(realNs_);
  delivered_ = 0;
}

uint64_t SessionClock::RunNs() const {
  const uint64_t now = time_.Now(realNs_);
  return now > runStart_ ? now - runStart_ : 0;
}

uint64_t SessionClock::DueBy() const {
  if (fast_) return delivered_;  // the virtual clock is the last tick taken
  // The last tick whose time has come: floor(ns x 1,193,182 / (65,536 x 10^9)).
  const uint64_t ns = RunNs();
  uint64_t n = static_cast<uint64_t>(static_cast<double>(ns) * 1193182.0 / 65536.0 / 1e9);
  while (n > 0 && TickTimeNs(n) > ns)
    --n;
  while (TickTimeNs(n + 1) <= ns)
    ++n;
  return n;
}

uint64_t SessionClock::TicksToDeliver() {
  const uint64_t due = DueBy();
  if (due <= delivered_) return 0;
  const uint64_t n = due - delivered_;
  delivered_ = due;
  return n > MaxBacklog ? 1 : n;
}

void SessionClock::TakeTick() {
  // A tick that came due during the frame ends the wait; several count as one.
  const uint64_t due = DueBy();
  delivered_ = due > delivered_ ? due : delivered_ + 1;
}

uint64_t SessionClock::Nanoseconds() const {
  const uint64_t last = TickTimeNs(delivered_);
  if (fast_) return last;
  const uint64_t now = RunNs();
  return now > last ? now : last;
}

void SessionClock::BeginFast() {
  fast_ = true;
  UpdateHold();
}

void SessionClock::EndFast() {
  if (!fast_) return;
  fast_ = false;
  time_.AdvanceTo(runStart_ + TickTimeNs(delivered_), realNs_);
  UpdateHold();
}

void SessionClock::Freeze(bool frozen) {
  frozen_ = frozen;
  UpdateHold();
}

std::optional<uint64_t> SessionClock::FrameDueAt() const {
  if (time_.Held()) return std::nullopt;
  if (FrameMayStart()) return realNs_;
  return time_.RealAt(runStart_ + TickTimeNs(delivered_));
}
