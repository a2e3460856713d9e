// Rectangles for screen buttons.
#pragma once

#include <cstdint>

struct Rect {
  int16_t X1 = 0;
  int16_t Y1 = 0;
  int16_t X2 = 0;
  int16_t Y2 = 0;
};

void SetRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Rect& r);
