// gl_speed: the timer interrupt and the frame pacing.
//
// TimerTick, on interrupt 8, does nothing but advance TickCount; WaitFrame
// lets at most n frames pass per tick. The wait sleeps until the tick instead
// of spinning, and IdleCount is the spare time of the last real wait:
// nanoseconds waited divided by 10,000, so 0 when a frame took longer than
// half a tick.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/pc/pc.h"

struct Speed {
  std::atomic<uint8_t> TickCount{0};  // 1..181 after the first tick
  bool Installed = false;
  InterruptHandler SavedHandler{};
  uint8_t WaitCounter = 0;
  uint8_t LastTick = 0;
  int32_t IdleCount = 0;
  PC* Machine = nullptr;  // the machine whose timer TimerTick answers
};

constexpr uint8_t TimerInterrupt = 8;

// Module start-up: TickCount := 0.
void SpeedStart(Speed& s);

// The interrupt handler: TickCount + 1, 181 wrapping to 1; end of interrupt.
void TimerTick(Speed& s, PC& pc);

// Makes TimerTick the handler of interrupt 8, once; RestoreTimer undoes it, once.
void InstallTimer(Speed& s, PC& pc);
void RestoreTimer(Speed& s, PC& pc);

// On every n-th call waits for the next tick and measures the wait.
void WaitFrame(Speed& s, PC& pc, uint8_t n);
