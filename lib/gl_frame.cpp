/*
 * Counts frames until the clock's second changes, then keeps that count as the rate.
 */
#include "lib/gl_frame.h"

void FrameStart(FrameCounter& f, PC& pc) {
  f.FrameCount = 0;
  f.LastSecond = pc.Clock().Second;
}

uint16_t FrameRate(FrameCounter& f, PC& pc) {
  f.FrameCount = static_cast<uint16_t>(f.FrameCount + 1);
  uint16_t seconds = pc.Clock().Second;
  // A test for unequal, not greater, also catches the step from 59 to 0.
  if (seconds != f.LastSecond) {
    f.LastSecond = seconds;
    f.Value = f.FrameCount;
    f.FrameCount = 0;
  }
  return f.Value;
}
