// The speed of the whole PC as a host runs it, and the PC's own time.
//
// The player halves and doubles the speed from a quarter of the usual rate
// (x1/4) to eight times it (x8). Everything that keeps time on the PC goes
// with it: the timer's ticks, the clock the game measures its waits with,
// the time of day. The game still shows at most two frames per tick of its
// own timer, so a battle is the same at every speed, only faster or slower.
//
// The PC's time stands while it is held (paused, or while a host runs frames
// at headless speed): after a hold it goes on from where it stood.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/pc.h"

// Nanoseconds from the PC's start to its timer's tick n: n x 65,536 /
// 1,193,182 seconds, exact for every n, so the schedule never drifts.
uint64_t TickTimeNs(uint64_t n);

// The time of day pcNs nanoseconds of the PC's time after a start at
// startHundredths (hundredths of a second since midnight); past midnight it
// begins again.
TimeOfDay TimeOfDayAfter(uint64_t startHundredths, uint64_t pcNs);
uint64_t HundredthsOf(const TimeOfDay& t);

struct PcSpeed {
  int Exponent = 0;  // the PC runs 2^Exponent times as fast as a real one
  bool operator==(const PcSpeed&) const = default;
};

constexpr int SlowestSpeedExponent = -2;  // x1/4
constexpr int FastestSpeedExponent = 3;   // x8

// Half and twice the speed, held within x1/4 .. x8.
PcSpeed Slower(PcSpeed s);
PcSpeed Faster(PcSpeed s);

// "×¼", "×½", "×1", "×2", "×4", "×8", for the window's title.
std::string SpeedText(PcSpeed s);

// The real nanoseconds that pcNs nanoseconds of the PC's own time take at
// this speed.
uint64_t RealNs(uint64_t pcNs, PcSpeed s);

// The PC's time as a function of the host's monotonic clock (nanoseconds):
// it runs at the speed in force and stands while held. Every change is made
// at a moment of the host's clock, which never goes back.
class PcTime {
 public:
  // The PC's time is 0 at this moment.
  explicit PcTime(uint64_t realNs = 0) : anchorReal_(realNs) {}

  uint64_t Now(uint64_t realNs) const;
  PcSpeed Speed() const { return speed_; }
  bool Held() const { return held_; }

  void SetSpeed(PcSpeed s, uint64_t realNs);
  void Hold(bool held, uint64_t realNs);
  // Moves the PC's time on to pcNs (never back), as frames run elsewhere
  // took it there.
  void AdvanceTo(uint64_t pcNs, uint64_t realNs);

  // The moment of the host's clock at which the PC's time reaches pcNs at
  // the speed in force; a time already reached is due at the last change.
  // Not to be asked while held.
  uint64_t RealAt(uint64_t pcNs) const;

 private:
  void Anchor(uint64_t realNs);

  uint64_t anchorReal_;    // at this moment of the host's clock ...
  uint64_t anchorPc_ = 0;  // ... the PC's time was this
  PcSpeed speed_;
  bool held_ = false;
};
