#include "tools/datagen/background.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/noise.h"
#include "tools/datagen/palette.h"

namespace {

uint8_t Console(int shade) {
  return static_cast<uint8_t>(Ramp::Console + shade);
}
uint8_t Shadow(int shade) {
  return static_cast<uint8_t>(Ramp::Shadow + shade);
}

void Fill(EpPicture& p, int x0, int y0, int x1, int y1, uint8_t colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      p.At(x, y) = colour;
}

// A raised (light top-left edge) or sunken (dark top-left edge) frame.
void Bevel(EpPicture& p, int x0, int y0, int x1, int y1, bool raised) {
  const uint8_t light = Console(8), dark = Console(2);
  for (int x = x0; x <= x1; ++x) {
    p.At(x, y0) = raised ? light : dark;
    p.At(x, y1) = raised ? dark : light;
  }
  for (int y = y0; y <= y1; ++y) {
    p.At(x0, y) = raised ? light : dark;
    p.At(x1, y) = raised ? dark : light;
  }
}

void Space(EpPicture& p) {
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < PanelLeft; ++x) {
      // Two layers of cloud, thinned out so that most of the sky stays black.
      const double cloud = 0.65 * SmoothNoise(x, y, 48, 11) + 0.35 * SmoothNoise(x, y, 16, 12);
      const double dither = Noise01(x, y, 13) * 0.6;
      const int level = static_cast<int>((cloud - 0.52) * 14 + dither);
      p.At(x, y) = level >= 1 ? static_cast<uint8_t>(Ramp::Nebula + std::min(level, 4)) : 0;
    }
  }
}

void Panel(EpPicture& p) {
  Fill(p, PanelLeft, 0, ScreenWidth - 1, ScreenHeight - 1, Console(4));
  p.At(PanelLeft, 0) = Shadow(1);
  for (int y = 0; y < ScreenHeight; ++y)
    p.At(PanelLeft, y) = Shadow(1);
  Bevel(p, PanelLeft + 1, 0, ScreenWidth - 1, ScreenHeight - 1, true);

  // The scanner screen: a sunken dark glass with a faint grid.
  Bevel(p, 284, 5, 315, 44, false);
  Fill(p, 285, 6, 314, 43, Shadow(2));
  for (int y = 6; y <= 43; ++y)
    for (int x = 285; x <= 314; ++x)
      if ((x - 285) % 6 == 2 || (y - 6) % 6 == 2) p.At(x, y) = Shadow(4);

  // Two rows of lamps, some lit.
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 5; ++i) {
      const int x = 286 + 6 * i, y = 52 + 8 * row;
      const bool lit = (i + row * 2) % 3 == 0;
      Bevel(p, x - 1, y - 1, x + 3, y + 3, false);
      Fill(p, x, y, x + 2, y + 2, static_cast<uint8_t>(Ramp::Lamp + (lit ? 9 : 3)));
      if (lit) p.At(x, y) = static_cast<uint8_t>(Ramp::Lamp + 10);
    }
  }

  // A gauge plate of short bars.
  Bevel(p, 284, 72, 315, 110, false);
  Fill(p, 285, 73, 314, 109, Shadow(2));
  for (int i = 0; i < 5; ++i) {
    const int top = 76 + 7 * i;
    const int length = 8 + static_cast<int>(Noise01(i, 0, 21) * 18);
    Fill(p, 287, top, 287 + length, top + 3, static_cast<uint8_t>(Ramp::Blue + 5));
    Fill(p, 287, top, 287 + length, top, static_cast<uint8_t>(Ramp::Blue + 7));
  }

  // Vents.
  for (int y = 118; y <= 158; y += 4) {
    for (int x = 286; x <= 313; ++x) {
      p.At(x, y) = Console(1);
      p.At(x, y + 1) = Console(6);
    }
  }

  // Rivets at the corners of the plate.
  for (int y : {2, 164, 196})
    for (int x : {283, 316}) {
      p.At(x, y) = Console(9);
      p.At(x + 1, y + 1) = Console(2);
    }

  // The button's socket: a sunken frame around the square that the game
  // outlines, plain and dark inside.
  Bevel(p, ButtonLeft - 2, ButtonTop - 2, ButtonRight + 2, ButtonBottom + 2, false);
  Fill(p, ButtonLeft - 1, ButtonTop - 1, ButtonRight + 1, ButtonBottom + 1, Shadow(1));
  Fill(p, ButtonLeft + 1, ButtonTop + 1, ButtonRight - 1, ButtonBottom - 1, Shadow(3));
}

}  // namespace

EpPicture MakeBackground() {
  EpPicture p(ScreenWidth, ScreenHeight);
  Space(p);
  Panel(p);
  return p;
}
