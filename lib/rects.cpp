/*
 * Fills, tests and outlines button rectangles; the corners are inclusive throughout, so a click on
 * the outline counts as inside.
 */
#include "lib/rects.h"

#include "lib/lines.h"

void SetRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Rect& r) {
  r.X1 = x1;
  r.Y1 = y1;
  r.X2 = x2;
  r.Y2 = y2;
}

bool MouseInRect(const MouseRegs& mouse, const Rect& r) {
  const auto x = static_cast<int16_t>(mouse.MouseCX);
  const auto y = static_cast<int16_t>(mouse.MouseDX);
  // With X1 > X2 or Y1 > Y2 no point matches, although DrawRect would still draw the outline.
  return r.X1 <= x && x <= r.X2 && r.Y1 <= y && y <= r.Y2;
}

void DrawRect(const Clip& clip, uint8_t colour, Page& page, const Rect& r) {
  DrawLine(clip, r.X1, r.Y1, r.X2, r.Y1, colour, page);
  DrawLine(clip, r.X1, r.Y1, r.X1, r.Y2, colour, page);
  DrawLine(clip, r.X1, r.Y2, r.X2, r.Y2, colour, page);
  DrawLine(clip, r.X2, r.Y1, r.X2, r.Y2, colour, page);
}
