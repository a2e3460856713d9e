#include "tools/datagen/contact_sheet.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "tools/datagen/background.h"
#include "tools/datagen/explosions.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/ships.h"

namespace {

constexpr int SheetWidth = 680;
constexpr int Margin = 12;
constexpr uint8_t LabelColour = 10;
constexpr uint8_t RuleColour = Ramp::Shadow + 5;

// Glyphs three pixels wide and five high, one row of bits per line: the
// digits and the capitals of the sheet's headings.
struct Glyph {
  char Char;
  uint8_t Rows[5];
};

constexpr Glyph Glyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'E', {7, 4, 6, 4, 7}},
    {'F', {7, 4, 6, 4, 4}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}},
    {'O', {2, 5, 5, 5, 2}}, {'R', {6, 5, 6, 5, 5}}, {'T', {7, 2, 2, 2, 2}}, {'U', {5, 5, 5, 5, 7}},
    {'Y', {5, 5, 2, 2, 2}},
};

// The ships grouped by the fleet their paint marks them for.
struct ShipGroup {
  Family Fleet;
  const char* Heading;
};

constexpr ShipGroup ShipGroups[] = {
    {Family::Player, "YOUR FLEET"}, {Family::Enemy, "ENEMY"}, {Family::Neutral, "NEUTRAL"}};

class Sheet {
 public:
  Sheet() : pixels_(static_cast<size_t>(SheetWidth) * 4000, 0) {}

  void Put(int x, int y, uint8_t colour) {
    if (x < 0 || x >= SheetWidth || y < 0 || y >= 4000) return;
    pixels_[static_cast<size_t>(y) * SheetWidth + x] = colour;
    used_ = std::max(used_, y + 1);
  }

  void Block(int x, int y, int w, int h, uint8_t colour) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        Put(x + i, y + j, colour);
  }

  // Draws a picture scale times enlarged; colour 0 stays the sheet's black.
  void Picture(int x, int y, const EpPicture& p, int scale) {
    for (int j = 0; j < p.Height * scale; ++j)
      for (int i = 0; i < p.Width * scale; ++i)
        Put(x + i, y + j, p.At(i / scale, j / scale));
  }

  // Text in glyphs twice their size; a character without a glyph is a space.
  void Text(int x, int y, std::string_view text) {
    for (char ch : text) {
      for (const Glyph& glyph : Glyphs) {
        if (glyph.Char != ch) continue;
        for (int row = 0; row < 5; ++row)
          for (int col = 0; col < 3; ++col)
            if (glyph.Rows[row] & (4 >> col)) Block(x + 2 * col, y + 2 * row, 2, 2, LabelColour);
      }
      x += 8;
    }
  }

  void Number(int x, int y, int n) { Text(x, y, std::to_string(n)); }

  void Rule(int y) { Block(Margin, y, SheetWidth - 2 * Margin, 1, RuleColour); }

  IndexedPng Finish(int height) const {
    IndexedPng image;
    image.Width = SheetWidth;
    image.Height = height;
    image.Pixels.assign(pixels_.begin(), pixels_.begin() + static_cast<long>(height) * SheetWidth);
    for (const Rgb6& c : MakePalette().Colours) {
      image.Colours.push_back({Expand6To8(c.R), Expand6To8(c.G), Expand6To8(c.B)});
    }
    return image;
  }

 private:
  std::vector<uint8_t> pixels_;
  int used_ = 0;
};

// Lays pictures out left to right in rows, each with its number below.
int Gallery(Sheet& sheet, int top, const std::vector<std::pair<int, EpPicture>>& items, int scale) {
  int x = Margin, y = top, rowHeight = 0;
  for (const auto& [number, picture] : items) {
    const int w = picture.Width * scale, h = picture.Height * scale;
    if (x + w > SheetWidth - Margin) {
      x = Margin;
      y += rowHeight + 12;
      rowHeight = 0;
    }
    sheet.Picture(x, y, picture, scale);
    sheet.Number(x, y + h + 4, number);
    rowHeight = std::max(rowHeight, h + 14);
    x += std::max(w, 24) + 12;
  }
  return y + rowHeight;
}

}  // namespace

IndexedPng MakeContactSheet() {
  Sheet sheet;
  int y = Margin;

  // The palette as a 16 x 16 grid, each row labelled with its first index.
  const int gridLeft = Margin + 28;
  for (int i = 0; i < 256; ++i) {
    sheet.Block(gridLeft + (i % 16) * 16, y + (i / 16) * 16, 14, 14, static_cast<uint8_t>(i));
  }
  for (int row = 0; row < 16; ++row)
    sheet.Number(Margin, y + row * 16 + 2, row * 16);

  // Beside it, the ramps of ten: row k holds 10k + 1 .. 10k + 10, dark to bright.
  const int rampLeft = gridLeft + 16 * 16 + 60;
  for (int k = 0; k < 26; ++k) {
    sheet.Number(rampLeft, y + k * 12, 10 * k + 1);
    for (int n = 1; n <= 10 && 10 * k + n < 256; ++n) {
      sheet.Block(rampLeft + 32 + (n - 1) * 12, y + k * 12, 11, 10,
                  static_cast<uint8_t>(10 * k + n));
    }
  }
  y += 26 * 12 + 6;
  sheet.Rule(y);
  y += 10;

  for (const ShipGroup& group : ShipGroups) {
    sheet.Text(Margin, y, group.Heading);
    std::vector<std::pair<int, EpPicture>> ships;
    for (int kind : KindsOf(group.Fleet))
      ships.emplace_back(kind, MakeShip(kind));
    y = Gallery(sheet, y + 16, ships, 3) + 8;
  }
  sheet.Rule(y - 2);
  y += 10;

  std::vector<std::pair<int, EpPicture>> frames;
  int slot = 1;
  for (NamedPicture& frame : MakeExplosionFrames())
    frames.emplace_back(slot++, frame.Picture);
  y = Gallery(sheet, y, frames, 2) + 6;
  sheet.Rule(y);
  y += 10;

  sheet.Picture(Margin + 8, y, MakeBackground(), 2);
  y += ScreenHeight * 2 + Margin;
  return sheet.Finish(y);
}
