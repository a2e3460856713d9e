/*
 * Draws lines with integer steps along the longer axis, an error term deciding when to step along
 * the shorter one too. Real end points are checked and rounded first, then take the same integer
 * path.
 */
#include "lib/lines.h"

#include "math/round.h"
#include "shell/dos.h"

namespace {

constexpr uint16_t kLinesUnit = 0x0004;

int16_t Abs16(int16_t v) {
  return Low16(v < 0 ? -static_cast<int32_t>(v) : v);
}

int16_t Add16(int16_t a, int16_t b) {
  return Low16(static_cast<int32_t>(a) + b);
}

}  // namespace

void DrawLine(const Clip& clip, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
              Page& page) {
  const int16_t dx = Abs16(Low16(static_cast<int32_t>(x2) - x1));
  const int16_t dy = Abs16(Low16(static_cast<int32_t>(y2) - y1));
  int16_t n, d, dInc1, dInc2;  // step 1 when d < 0, step 2 otherwise
  int16_t xInc1, xInc2, yInc1, yInc2;
  if (dx >= dy) {
    n = Add16(dx, 1);
    // For (0, 0) to (3, 1), d starts at 2 - 3 = -1 with increments 2 and -4, so it runs -1, 1, -3,
    // -1 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
    d = Low16(2 * static_cast<int32_t>(dy) - dx);
    dInc1 = Low16(2 * static_cast<int32_t>(dy));
    dInc2 = Low16(2 * (static_cast<int32_t>(dy) - dx));
    xInc1 = 1;
    xInc2 = 1;
    yInc1 = 0;
    yInc2 = 1;
  } else {
    n = Add16(dy, 1);
    d = Low16(2 * static_cast<int32_t>(dx) - dy);
    dInc1 = Low16(2 * static_cast<int32_t>(dx));
    dInc2 = Low16(2 * (static_cast<int32_t>(dx) - dy));
    xInc1 = 0;
    xInc2 = 1;
    yInc1 = 1;
    yInc2 = 1;
  }
  // Direction only flips the signs of the steps; the error term works on absolute lengths and
  // stays the same.
  if (x1 > x2) {
    xInc1 = static_cast<int16_t>(-xInc1);
    xInc2 = static_cast<int16_t>(-xInc2);
  }
  if (y1 > y2) {
    yInc1 = static_cast<int16_t>(-yInc1);
    yInc2 = static_cast<int16_t>(-yInc2);
  }
  int16_t x = x1;
  int16_t y = y1;
  for (int i = 0; i < n; ++i) {
    PutPixel(clip, static_cast<uint16_t>(x), static_cast<uint16_t>(y), colour, page);
    if (d < 0) {
      d = Add16(d, dInc1);
      x = Add16(x, xInc1);
      y = Add16(y, yInc1);
    } else {
      d = Add16(d, dInc2);
      x = Add16(x, xInc2);
      y = Add16(y, yInc2);
    }
  }
}

void DrawLineReal(const Clip& clip, double x1, double y1, double x2, double y2, uint8_t colour,
                  Page& page) {
  constexpr uint32_t place = FaultPlace(kLinesUnit, 0x0040);
  // All four values are checked before anything is drawn, so a failing line leaves the page
  // untouched.
  if (!RoundFitsInt32(x1) || !RoundFitsInt32(y1) || !RoundFitsInt32(x2) || !RoundFitsInt32(y2))
    throw RunError{207, place};
  DrawLine(clip, Low16(RoundAway(x1)), Low16(RoundAway(y1)), Low16(RoundAway(x2)),
           Low16(RoundAway(y2)), colour, page);
}
