// What SDL's own scaling draws: its software renderer stretching the picture,
// as an ARGB8888 texture, over the picture's rectangle of a w x h surface of
// the format, nearest, black around it, as the desktop backend draws through
// SDL's renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/session/host_picture.h"

// The surface's pixels, row by row.
std::vector<uint32_t> SdlDrawn(uint32_t format, int w, int h, bool aspect, const RgbPicture& pic);
