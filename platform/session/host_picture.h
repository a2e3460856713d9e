// The picture a host presents: the screen in true colour, with room for what
// the host draws over it (the pause banner, the help card). Nothing here
// touches the game's pages or the display memory, so screenshots, screen
// dumps and recordings show the game alone.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/pc/pc.h"

constexpr int PictureWidth = 320;
constexpr int PictureHeight = 200;

// 320 x 200 pixels, row by row, each 0xAARRGGBB with alpha FFh.
using RgbPicture = std::array<uint32_t, PictureWidth * PictureHeight>;

constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// The 256 colours in force, each 0xAARRGGBB.
std::array<uint32_t, 256> ColoursToRgb(const ColourTable& colours);
// The screen in the colours in force.
void ScreenToRgb(const Page& screen, const ColourTable& colours, RgbPicture& out);

// Covers the rectangle (cut at the picture's edges) with colour, blended over
// what is there with opacity/256 (256: opaque).
void FillRect(RgbPicture& pic, int x, int y, int w, int h, uint32_t colour, int opacity = 256);

// Host text in the game's 5 x 5 font, one 6-pixel cell a character, the ink
// of the first cell at (x + 1 .. x + 5, y + 1 .. y + 5), letters in the
// font's capitals, which read best at this size. The text is UTF-8:
// a dash (U+2013, U+2014) draws as "-", other characters without a glyph as
// blanks.
int HostTextWidth(std::string_view utf8);
void DrawHostText(RgbPicture& pic, int x, int y, std::string_view utf8, uint32_t colour);
