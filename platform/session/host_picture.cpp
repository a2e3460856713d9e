/*
 * Turns a screen of colour numbers into RGB and draws rectangles and small text on the result.
 * HostTextWidth and DrawHostText both walk the text through ForEachCharacter, so the width
 * measured is the width drawn. Rectangles and letters are clipped to the picture, so callers may
 * pass positions partly or wholly outside it.
 */
#include "platform/session/host_picture.h"

#include <algorithm>

#include "lib/font.h"
#include "platform/files/png_writer.h"

namespace {

constexpr int kCell = 6;

// The glyph of a character code; 0 when the font has none.
int GlyphOf(uint8_t code) {
  // Glyphs count from 1, which leaves 0 free to mean none.
  for (int j = 1; j <= FontGlyphCount; ++j) {
    if (FontChars[j] == code) return j;
  }
  return 0;
}

// The character codes of UTF-8 text, one a character: ASCII as itself, the
// dashes as "-", anything else as a blank.
template <typename Fn>
void ForEachCharacter(std::string_view utf8, Fn fn) {
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      fn(c);
      ++i;
      continue;
    }
    // The lead byte gives the length: a dash begins with 0xE2 and so takes 3 bytes. A stray
    // continuation byte counts as one blank, and a sequence cut off at the end of the text also
    // gives one blank and ends the loop.
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    std::string_view sequence = utf8.substr(i, length);
    fn(sequence == "\u2013" || sequence == "\u2014" ? static_cast<uint8_t>('-')
                                                    : static_cast<uint8_t>(' '));
    i += length;
  }
}

uint32_t Blend(uint32_t under, uint32_t over, int opacity) {
  auto channel = [&](int shift) {
    int a = static_cast<int>(under >> shift & 0xFF);
    int b = static_cast<int>(over >> shift & 0xFF);
    // The weights add up to 256. Under 100, over 20 and opacity 192 give (100 * 64 + 20 * 192) >>
    // 8 = 40.
    return static_cast<uint32_t>((a * (256 - opacity) + b * opacity) >> 8) << shift;
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

}  // namespace

std::array<uint32_t, 256> ColoursToRgb(const ColourTable& colours) {
  std::array<uint32_t, 256> rgb;
  for (size_t i = 0; i < rgb.size(); ++i) {
    rgb[i] = Rgb(WidenColour(colours[i * 3]), WidenColour(colours[i * 3 + 1]),
                 WidenColour(colours[i * 3 + 2]));
  }
  return rgb;
}

void ScreenToRgb(const Page& screen, const ColourTable& colours, RgbPicture& out) {
  // The 256 colours are converted once, so each pixel needs only a lookup.
  const std::array<uint32_t, 256> rgb = ColoursToRgb(colours);
  for (size_t i = 0; i < screen.size(); ++i)
    out[i] = rgb[screen[i]];
}

void FillRect(RgbPicture& pic, int x, int y, int w, int h, uint32_t colour, int opacity) {
  // With x = -5 and w = 10, columns 0 to 4 are filled. A rectangle wholly outside leaves an empty
  // range, and nothing is drawn.
  const int left = std::max(x, 0);
  const int right = std::min(x + w, PictureWidth);
  const int top = std::max(y, 0);
  const int bottom = std::min(y + h, PictureHeight);
  for (int row = top; row < bottom; ++row) {
    for (int column = left; column < right; ++column) {
      uint32_t& p = pic[static_cast<size_t>(row * PictureWidth + column)];
      p = opacity >= 256 ? colour : Blend(p, colour, opacity);
    }
  }
}

int HostTextWidth(std::string_view utf8) {
  int n = 0;
  ForEachCharacter(utf8, [&](uint8_t) { ++n; });
  return n * kCell;
}

void DrawHostText(RgbPicture& pic, int x, int y, std::string_view utf8, uint32_t colour) {
  int cell = 0;
  ForEachCharacter(utf8, [&](uint8_t code) {
    // Small letters are drawn with the glyphs of the capitals.
    if (code >= 'a' && code <= 'z') code = static_cast<uint8_t>(code - 'a' + 'A');
    const int glyph = GlyphOf(code);
    const int left = x + cell * kCell;
    // Counted before the glyph is checked, so a character without one still takes up its cell.
    ++cell;
    if (glyph == 0) return;
    for (int l = 0; l < 5; ++l) {
      for (int k = 0; k < 5; ++k) {
        // The 5 by 5 glyph sits one pixel in from the cell's left and top, which keeps
        // neighbouring letters apart. Clipping goes pixel by pixel, so a letter at the edge is
        // drawn in part.
        const int px = left + 1 + k;
        const int py = y + 1 + l;
        if (FontGlyphs[glyph][l * 5 + k] == 0 || px < 0 || px >= PictureWidth || py < 0 ||
            py >= PictureHeight)
          continue;
        pic[static_cast<size_t>(py * PictureWidth + px)] = colour;
      }
    }
  });
}
