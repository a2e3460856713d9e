// The screen as the bytes of an indexed PNG file, written without any
// library: 320 x 200 palette indices with the 256 colours in force, each
// 6-bit component widened to 8 bits. The image data is stored, not
// compressed, so the file is always the same 65,000-odd bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/pc.h"

std::vector<uint8_t> IndexedPngBytes(const Page& pixels, const ColourTable& colours);
