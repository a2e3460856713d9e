#include "lib/rects.h"

void SetRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Rect& r) {
  r.X1 = x1;
  r.Y1 = y1;
  r.X2 = x2;
  r.Y2 = y2;
}
