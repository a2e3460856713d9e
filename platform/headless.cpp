/*
 * Runs the machine without a display, on a clock that moves only when a tick is waited for.
 * FrameStart plays the scripted input and ends the run at the chosen frame, and the callbacks let
 * the owner look at frames. WaitForTick advances ticks_, from which Nanoseconds and then Clock are
 * derived.
 */
#include "platform/headless.h"

#include <ctime>

namespace {

constexpr uint64_t kPitHz = 1193182;       // the PIT's input clock
constexpr uint64_t kTimerDivisor = 65536;  // the BIOS's divisor: about 18.2 Hz
constexpr uint64_t kHundredthsPerDay = 24ull * 60 * 60 * 100;

}  // namespace

HeadlessBackend::HeadlessBackend(bool fixedStart) {
  if (fixedStart) {
    startHundredths_ = 12ull * 60 * 60 * 100;
  } else {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    startHundredths_ =
        (static_cast<uint64_t>(local.tm_hour) * 3600 + local.tm_min * 60 + local.tm_sec) * 100;
  }
}

void HeadlessBackend::VideoModeChanged(PC&, uint8_t) {}

void HeadlessBackend::Present(PC& pc) {
  if (OnPresent) OnPresent(pc.Frame());
}

void HeadlessBackend::FrameStart(PC& pc, uint32_t frame) {
  // Reports the state after start-up as frame 0, before the script can touch frame 1.
  if (frame == 1 && OnFrameEnd) OnFrameEnd(0);
  script_.Play(pc, frame);
  if (lastFrame_ != 0 && frame == lastFrame_) {
    pc.Keyboard().Push(KeyStroke{0x1B, 0x01});
    pc.QuitRequested = true;
  }
}

void HeadlessBackend::FrameEnd(PC&, uint32_t frame) {
  if (OnFrameEnd) OnFrameEnd(frame);
}

void HeadlessBackend::WaitForTick(PC& pc) {
  ++ticks_;
  pc.DeliverTick();
}

uint64_t HeadlessBackend::Nanoseconds() {
  // ticks x 65,536 / 1,193,182 seconds, split so that no product overflows.
  uint64_t cycles = ticks_ * kTimerDivisor;
  // Whole seconds and the remainder are converted apart. One tick is 65,536 cycles, less than a
  // second, and gives 54,925,401 ns.
  return cycles / kPitHz * 1000000000u + cycles % kPitHz * 1000000000u / kPitHz;
}

TimeOfDay HeadlessBackend::Clock() {
  uint64_t elapsed = Nanoseconds() / 10000000u;  // hundredths
  // Wraps at midnight, which also keeps the hour below 24.
  uint64_t t = (startHundredths_ + elapsed) % kHundredthsPerDay;
  TimeOfDay d;
  d.Hundredths = static_cast<uint8_t>(t % 100);
  d.Second = static_cast<uint8_t>(t / 100 % 60);
  d.Minute = static_cast<uint8_t>(t / 6000 % 60);
  d.Hour = static_cast<uint8_t>(t / 360000);
  return d;
}
