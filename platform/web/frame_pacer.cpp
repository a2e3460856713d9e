#include "platform/web/frame_pacer.h"

#include <cmath>

namespace {

constexpr uint64_t kPitHz = 1193182;       // the PIT's input clock
constexpr uint64_t kTimerDivisor = 65536;  // the BIOS's divisor: about 18.2 Hz

uint64_t NsSince(double startMs, double nowMs) {
  double ms = nowMs - startMs;
  return ms > 0 ? static_cast<uint64_t>(std::llround(ms * 1e6)) : 0;
}

}  // namespace

uint64_t FramePacer::TickNs(uint64_t n) const {
  // n x 65,536 / 1,193,182 seconds, split so that no product overflows.
  uint64_t cycles = n * kTimerDivisor;
  return cycles / kPitHz * 1000000000u + cycles % kPitHz * 1000000000u / kPitHz;
}

uint64_t FramePacer::DueBy(double nowMs) const {
  // The last tick whose time has come: floor(ns x 1,193,182 / (65,536 x 10^9)).
  uint64_t ns = NsSince(startMs_, PcMs(nowMs));
  uint64_t n = static_cast<uint64_t>(static_cast<double>(ns) * kPitHz / kTimerDivisor / 1e9);
  while (n > 0 && TickNs(n) > ns)
    --n;
  while (TickNs(n + 1) <= ns)
    ++n;
  return n;
}

uint64_t FramePacer::TicksToDeliver(double nowMs) {
  uint64_t due = DueBy(nowMs);
  if (due <= delivered_) return 0;
  uint64_t n = due - delivered_;
  delivered_ = due;
  return n > MaxBacklog ? 1 : n;
}

bool FramePacer::FrameMayStart(double nowMs) const {
  return DueBy(nowMs) >= delivered_;
}

void FramePacer::TakeNextTick(double nowMs) {
  // A tick that came due during the frame ends the wait; several count as one.
  uint64_t due = DueBy(nowMs);
  delivered_ = due > delivered_ ? due : delivered_ + 1;
}

uint64_t FramePacer::Nanoseconds(double nowMs) const {
  uint64_t now = NsSince(startMs_, PcMs(nowMs));
  uint64_t last = TickNs(delivered_);
  return now > last ? now : last;
}

void FramePacer::Hold(bool held, double nowMs) {
  if (held == held_) return;
  if (held) {
    heldAtMs_ = nowMs;
  } else if (nowMs > heldAtMs_) {
    heldMs_ += nowMs - heldAtMs_;
  }
  held_ = held;
}
