/*
 * Drives a PC from a script and a virtual clock, with callbacks in place of a display. Time is a
 * function of the tick count and the start time, so with a fixed start the clock does not depend
 * on the host's speed.
 */
#include "platform/headless/headless.h"

#include <ctime>

#include "platform/pc/pc_speed.h"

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
  // Frame 0 stands for the state after start-up, so it is reported before the script plays frame
  // 1.
  if (frame == 1 && OnFrameEnd) OnFrameEnd(0);
  script_.Play(pc, frame);
  if (lastFrame_ != 0 && frame == lastFrame_) {
    pc.Keyboard().Push(EscStroke);
    pc.QuitRequested = true;
  }
}

void HeadlessBackend::FrameEnd(PC&, uint32_t frame) {
  if (OnFrameEnd) OnFrameEnd(frame);
}

void HeadlessBackend::WaitForTick(PC& pc) {
  // The count goes up first, so a handler that reads the clock sees the new tick's time.
  ++ticks_;
  pc.DeliverTick();
}

uint64_t HeadlessBackend::Nanoseconds() {
  return TickTimeNs(ticks_);
}

TimeOfDay HeadlessBackend::Clock() {
  return TimeOfDayAfter(startHundredths_, Nanoseconds());
}
