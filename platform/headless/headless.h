// The headless backend: display memory kept in memory, a virtual clock and
// scripted input. A frame takes no virtual time; a wait for the next tick
// advances the clock to that tick. The timer ticks 1,193,182 / 65,536 times
// per virtual second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/pc/pc.h"
#include "platform/replay/script.h"

class HeadlessBackend : public Backend {
 public:
  // With a fixed start the clock begins at 12:00:00.00; otherwise at the host's time of day.
  explicit HeadlessBackend(bool fixedStart);

  void SetScript(Script script) { script_ = ScriptPlayer(std::move(script)); }
  const ScriptPlayer& Player() const { return script_; }
  // Type Esc in this frame and end the run after it (0: never).
  void SetLastFrame(uint32_t frame) { lastFrame_ = frame; }

  // Called after the screen copy of a frame, and after a frame (0: after start-up).
  std::function<void(uint32_t frame)> OnPresent;
  std::function<void(uint32_t frame)> OnFrameEnd;

  void VideoModeChanged(PC& pc, uint8_t mode) override;
  void Present(PC& pc) override;
  void FrameStart(PC& pc, uint32_t frame) override;
  void FrameEnd(PC& pc, uint32_t frame) override;
  void WaitForTick(PC& pc) override;
  uint64_t Nanoseconds() override;
  TimeOfDay Clock() override;

  uint64_t Ticks() const { return ticks_; }
  // Advances the virtual clock by n ticks without delivering them (for tests).
  void AdvanceClock(uint64_t n) { ticks_ += n; }
  // The clock from its start again, for a fresh PC on the same backend.
  void RestartClock() { ticks_ = 0; }

 private:
  ScriptPlayer script_;
  uint32_t lastFrame_ = 0;
  uint64_t ticks_ = 0;
  uint64_t startHundredths_ = 0;  // time of day at tick 0, in hundredths of a second
};
