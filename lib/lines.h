// Lines: the integer Bresenham line that every outline, marker, cursor and
// selection box is drawn with, and its form for real end points.
#pragma once

#include <cstdint>

#include "lib/gl_vgr.h"

// The line from (x1, y1) to (x2, y2), both ends included, pixel by pixel from
// the first end to the second. All quantities are 16-bit signed and wrap as
// such. Clipping is left to PutPixel.
void DrawLine(const Clip& clip, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
              Page& page);

// Rounds each coordinate (halves away from zero), keeps its low 16 bits and
// draws the line. A rounded value outside the 32-bit signed range is run-time
// error 207.
void DrawLineReal(const Clip& clip, double x1, double y1, double x2, double y2, uint8_t colour,
                  Page& page);
