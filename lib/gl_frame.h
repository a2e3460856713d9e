// gl_frame: frames per second, counted against the seconds of the clock.
#pragma once

#include <cstdint>

#include "platform/pc/pc.h"

struct FrameCounter {
  uint16_t FrameCount = 0;
  uint16_t LastSecond = 0;
  uint16_t Value = 0;  // the frames of the last completed second
};

// Module start-up: the frame count := 0, the last second := the clock's seconds.
void FrameStart(FrameCounter& f, PC& pc);

// Counts one frame and returns the frames per second.
uint16_t FrameRate(FrameCounter& f, PC& pc);
