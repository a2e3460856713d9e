// Rectangles for screen buttons: the record, the mouse test and the outline.
#pragma once

#include <cstdint>

#include "lib/gl_vgr.h"
#include "lib/maus.h"

// Four inclusive corners in screen pixels: (X1, Y1) top left, (X2, Y2) bottom right.
struct Rect {
  int16_t X1 = 0;
  int16_t Y1 = 0;
  int16_t X2 = 0;
  int16_t Y2 = 0;
};

void SetRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Rect& r);

// True when the mouse of the latest poll (MouseCX, MouseDX in screen pixels) lies in r.
bool MouseInRect(const MouseRegs& mouse, const Rect& r);

// The outline: top, left, bottom and right edge, in this order.
void DrawRect(const Clip& clip, uint8_t colour, Page& page, const Rect& r);
