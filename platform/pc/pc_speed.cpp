/*
 * Turns host time into the PC's time and back by shifting nanoseconds by the speed's exponent.
 * PcTime holds one pair of matching moments, host and PC, and reckons from it at the speed in
 * force. A change of speed, hold or position first moves that pair up to the present, so time
 * already passed keeps its old rate.
 */
#include "platform/pc/pc_speed.h"

#include <algorithm>

namespace {

constexpr uint64_t kPitHz = 1193182;       // the PIT's input clock
constexpr uint64_t kTimerDivisor = 65536;  // the BIOS's divisor: about 18.2 Hz

int Clamped(PcSpeed s) {
  return std::clamp(s.Exponent, SlowestSpeedExponent, FastestSpeedExponent);
}

// The PC's nanoseconds in realNs of the host's at this speed.
uint64_t PcNs(uint64_t realNs, PcSpeed s) {
  const int e = Clamped(s);
  return e >= 0 ? realNs << e : realNs >> -e;
}

}  // namespace

uint64_t TickTimeNs(uint64_t n) {
  // Split so that no product overflows.
  uint64_t cycles = n * kTimerDivisor;
  // Whole seconds are converted first; the remainder is below 1,193,182, so its product stays near
  // 1.2e15. Tick 1 is 65,536 cycles: no whole second, about 54.9 ms.
  return cycles / kPitHz * 1000000000u + cycles % kPitHz * 1000000000u / kPitHz;
}

TimeOfDay TimeOfDayAfter(uint64_t startHundredths, uint64_t pcNs) {
  constexpr uint64_t kHundredthsPerDay = 24ull * 60 * 60 * 100;
  const uint64_t t = (startHundredths + pcNs / 10000000u) % kHundredthsPerDay;
  TimeOfDay d;
  d.Hundredths = static_cast<uint8_t>(t % 100);
  d.Second = static_cast<uint8_t>(t / 100 % 60);
  d.Minute = static_cast<uint8_t>(t / 6000 % 60);
  d.Hour = static_cast<uint8_t>(t / 360000);
  return d;
}

uint64_t HundredthsOf(const TimeOfDay& t) {
  return ((t.Hour * 60u + t.Minute) * 60u + t.Second) * 100u + t.Hundredths;
}

PcSpeed Slower(PcSpeed s) {
  return PcSpeed{std::max(Clamped(s) - 1, SlowestSpeedExponent)};
}

PcSpeed Faster(PcSpeed s) {
  return PcSpeed{std::min(Clamped(s) + 1, FastestSpeedExponent)};
}

std::string SpeedText(PcSpeed s) {
  const std::string times = "\u00d7";
  switch (Clamped(s)) {
    case -2:
      return times + "\u00bc";
    case -1:
      return times + "\u00bd";
    default:
      return times + std::to_string(1 << Clamped(s));
  }
}

uint64_t RealNs(uint64_t pcNs, PcSpeed s) {
  const int e = Clamped(s);
  return e >= 0 ? pcNs >> e : pcNs << -e;
}

uint64_t PcTime::Now(uint64_t realNs) const {
  if (held_ || realNs <= anchorReal_) return anchorPc_;
  return anchorPc_ + PcNs(realNs - anchorReal_, speed_);
}

void PcTime::Anchor(uint64_t realNs) {
  anchorPc_ = Now(realNs);
  anchorReal_ = std::max(anchorReal_, realNs);
}

void PcTime::SetSpeed(PcSpeed s, uint64_t realNs) {
  // Must come before the new speed is stored. From x1 to x2 at 100 ns, Now(150) is 100 + 50 x 2 =
  // 200; unanchored it would be 300.
  Anchor(realNs);
  speed_ = PcSpeed{Clamped(s)};
}

void PcTime::Hold(bool held, uint64_t realNs) {
  // Runs under the old held_: on release the PC's time stays put while the host's anchor moves up,
  // so the held span is not counted.
  Anchor(realNs);
  held_ = held;
}

void PcTime::AdvanceTo(uint64_t pcNs, uint64_t realNs) {
  Anchor(realNs);
  anchorPc_ = std::max(anchorPc_, pcNs);
}

uint64_t PcTime::RealAt(uint64_t pcNs) const {
  if (pcNs <= anchorPc_) return anchorReal_;
  // Rounded up: at that moment the PC's time has reached pcNs.
  const int e = Clamped(speed_);
  // At x2 with 5 ns left, (5 + 1) >> 1 gives 3 real ns; plain halving gives 2, when only 4 have
  // passed.
  const uint64_t pcLeft = pcNs - anchorPc_;
  return anchorReal_ + (e >= 0 ? (pcLeft + (uint64_t{1} << e) - 1) >> e : pcLeft << -e);
}
