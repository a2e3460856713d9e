// Placeholders until the drawing modules land. The line and rectangle calls
// are the real ones, since the interface's outlines are checked pixel by
// pixel; the scene calls draw nothing.
#include "ui/pending_draw.h"

#include <cstdlib>

#include "math/round.h"

void DrawLine(const Clip& clip, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
              Page& page) {
  // Bresenham on whole numbers. The flat or diagonal case steps along x,
  // the steep case along y; at d = 0 the step along both axes is taken.
  int16_t dx = Low16(std::abs(x2 - x1));
  int16_t dy = Low16(std::abs(y2 - y1));
  int16_t n, d, dInc1, dInc2, xInc1, xInc2, yInc1, yInc2;
  if (dx >= dy) {
    n = Low16(dx + 1);
    d = Low16(2 * dy - dx);
    dInc1 = Low16(2 * dy);
    dInc2 = Low16(2 * (dy - dx));
    xInc1 = 1;
    xInc2 = 1;
    yInc1 = 0;
    yInc2 = 1;
  } else {
    n = Low16(dy + 1);
    d = Low16(2 * dx - dy);
    dInc1 = Low16(2 * dx);
    dInc2 = Low16(2 * (dx - dy));
    xInc1 = 0;
    xInc2 = 1;
    yInc1 = 1;
    yInc2 = 1;
  }
  if (x1 > x2) {
    xInc1 = Low16(-xInc1);
    xInc2 = Low16(-xInc2);
  }
  if (y1 > y2) {
    yInc1 = Low16(-yInc1);
    yInc2 = Low16(-yInc2);
  }
  int16_t x = x1;
  int16_t y = y1;
  for (int i = 0; i < n; ++i) {
    PutPixel(clip, static_cast<uint16_t>(x), static_cast<uint16_t>(y), colour, page);
    if (d < 0) {
      d = Low16(d + dInc1);
      x = Low16(x + xInc1);
      y = Low16(y + yInc1);
    } else {
      d = Low16(d + dInc2);
      x = Low16(x + xInc2);
      y = Low16(y + yInc2);
    }
  }
}

void DrawLineReal(const Clip& clip, double x1, double y1, double x2, double y2, uint8_t colour,
                  Page& page) {
  DrawLine(clip, Low16(RoundAway(x1)), Low16(RoundAway(y1)), Low16(RoundAway(x2)),
           Low16(RoundAway(y2)), colour, page);
}

bool MouseInRect(const MouseRegs& regs, const Rect& r) {
  auto x = static_cast<int16_t>(regs.MouseCX);
  auto y = static_cast<int16_t>(regs.MouseDX);
  return r.X1 <= x && x <= r.X2 && r.Y1 <= y && y <= r.Y2;
}

void DrawRect(const Clip& clip, uint8_t colour, Page& page, const Rect& r) {
  DrawLine(clip, r.X1, r.Y1, r.X2, r.Y1, colour, page);
  DrawLine(clip, r.X1, r.Y1, r.X1, r.Y2, colour, page);
  DrawLine(clip, r.X1, r.Y2, r.X2, r.Y2, colour, page);
  DrawLine(clip, r.X2, r.Y1, r.X2, r.Y2, colour, page);
}

void DrawText(const Clip&, int16_t, int16_t, const std::string&, uint8_t, Page&) {}

void DrawCraft(Page&, Craft&, const Clip&, const View&, const DrawState&, const Dreh2D&,
               const Tables&, RandomGen&) {}

void DrawBrackets(uint8_t, Page&, const Craft&, const Clip&, const View&) {}

void DrawStatusBars(Page&, const Craft&, const Clip&, const View&, const DrawState&) {}

void DrawMarker(Page&, Marker&, const Clip&, const View&) {}

void DrawExplosion(Page&, Explosion&, const Clip&, const View&, const V2D&) {}
