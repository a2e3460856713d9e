// The bitmap font: 104 glyphs of 5 x 5 pixels and the characters they draw
// (code page 437), for all text shown in graphics mode.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "lib/gl_vgr.h"

constexpr int FontGlyphCount = 104;

// One glyph: 5 rows of 5 bytes, top row first, each row from the left; 1 is ink.
using Glyph = std::array<uint8_t, 25>;

// Glyphs 1..104 (entry 0 is not used) and the character code that glyph j draws.
extern const std::array<Glyph, FontGlyphCount + 1> FontGlyphs;
extern const std::array<uint8_t, FontGlyphCount + 1> FontChars;

// Draws text with its first cell at (x, y): character i (from 1) sets the ink
// of its glyph at (x + o + k, y + l), k and l 1..5, o = 6 (i - 1) held in 8
// bits. A character without a glyph draws nothing but takes its cell.
void DrawText(const Clip& clip, uint16_t x, uint16_t y, std::string_view text, uint8_t colour,
              Page& page);
