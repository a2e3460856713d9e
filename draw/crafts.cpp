/*
 * Turns a craft's world position into view coordinates and draws the craft in layers, later ones
 * over earlier ones. DrawCraft runs the sequence and calls the other functions. Its picture step
 * stores the covered spans in the craft, and the brackets, the bars and the next call's view test
 * are sized from them, so that step has to come before those two. Shading is done by lowering a
 * colour number by a few steps.
 */
#include "draw/crafts.h"

#include "lib/lines.h"
#include "math/round.h"

namespace {

void Pixel(const Clip& clip, double x, double y, uint8_t colour, Page& page) {
  PutPixel(clip, Low16u(RoundAway(x)), Low16u(RoundAway(y)), colour, page);
}

void Pixel(const Clip& clip, int64_t x, int64_t y, uint8_t colour, Page& page) {
  PutPixel(clip, Low16u(x), Low16u(y), colour, page);
}

// Missiles and torpedoes: lines through the centre in random directions, then the centre.
void DrawFlicker(Page& page, const Clip& clip, double sx, double sy, int lines, double length,
                 uint8_t k, const Tables& t, RandomGen& rng) {
  for (int n = 0; n < lines; ++n) {
    // Half a turn of directions is enough, because each line runs the same length to both sides of
    // the centre.
    const int r = Random(rng, 180);
    DrawLineReal(clip, sx - length * t.SinTable[r], sy - length * t.CosTable[r],
                 sx + length * t.SinTable[r], sy + length * t.CosTable[r], Low8(k - 4), page);
  }
  Pixel(clip, sx, sy, k, page);
}

void DrawBolt(Page& page, const Clip& clip, double sx, double sy, double heading, uint8_t k,
              const Tables& t) {
  const int a = HeadingIndex(heading);
  const double s = t.SinTable[a];
  const double c = t.CosTable[a];
  // Two parallel rows of three pixels, three units to either side of the position, fade from k to
  // k - 2 and k - 4. With sine 0 and cosine 1 they stand at x + 3 and x - 3, on y, y - 1 and y -
  // 2.
  Pixel(clip, sx + 3 * c, sy - 3 * s, k, page);
  Pixel(clip, sx + 3 * c - s, sy - 3 * s - c, Low8(k - 2), page);
  Pixel(clip, sx + 3 * c - 2 * s, sy - 3 * s - 2 * c, Low8(k - 4), page);
  Pixel(clip, sx - 3 * c, sy + 3 * s, k, page);
  Pixel(clip, sx - 3 * c - s, sy + 3 * s - c, Low8(k - 2), page);
  Pixel(clip, sx - 3 * c - 2 * s, sy + 3 * s - 2 * c, Low8(k - 4), page);
}

}  // namespace

uint8_t SideColour(uint8_t side) {
  switch (side) {
    case 1:
      return 30;
    case 2:
      return 20;
    case 3:
      return 40;
    case 4:
      return 50;
    case ProjectileSide(2):
      return 170;
    case ProjectileSide(3):
      return 170;
    case ProjectileSide(4):
      return 160;
    default:
      return 5;
  }
}

void DrawCraft(Page& page, Craft& c, const Clip& clip, const View& view, const DrawState& state,
               const Dreh2D& pictures, const Tables& t, RandomGen& rng) {
  const double sx = c.X - view.ViewX;
  const double sy = c.Y - view.ViewY;

  // Drawn before the view test, so a selected ship outside the view still shows where it is going.
  if (state.ShowTargetLines && !IsProjectile(c) && c.Selected == CraftSelected) {
    DrawLineReal(clip, sx, sy, c.GoalX - view.ViewX, c.GoalY - view.ViewY, 90, page);
  }

  // The whole span is allowed as margin on each side: with Width 20 and ClipRight 250, sx may lie
  // between -20 and 270, both excluded. This is wider than half a picture needs, and the ship may
  // have turned since its spans were stored.
  if (!(sx + c.Width > 0 && sx - c.Width < clip.ClipRight && sy + c.Height > 0 &&
        sy - c.Height < clip.ClipBottom))
    return;

  if (c.Kind < 0) {
    const uint8_t k = c.Weapons[1].Colour;
    switch (c.Weapons[1].Type) {
      case Beam:
        DrawLineReal(clip, sx, sy, c.GoalX - view.ViewX, c.GoalY - view.ViewY, k, page);
        break;
      case Bolt:
        DrawBolt(page, clip, sx, sy, c.Heading, k, t);
        break;
      case Missile:
        DrawFlicker(page, clip, sx, sy, 2, 1.0, k, t, rng);
        break;
      case Torpedo:
        DrawFlicker(page, clip, sx, sy, 3, 2.0, k, t, rng);
        break;
      default:
        break;
    }
  }

  if (c.Kind >= 1 && c.Kind <= pictures.PictureCount) {
    int16_t spanX = 0;
    int16_t spanY = 0;
    // The world position is rounded before the view is subtracted, as in DrawStatusBars, so
    // picture and bars stay aligned. At X 2.5 and ViewX 3 this gives 3 - 3 = 0; rounding the
    // difference, -0.5, would give -1.
    const auto x = static_cast<double>(RoundAway(c.X) - view.ViewX);
    const auto y = static_cast<double>(RoundAway(c.Y) - view.ViewY);
    D2DDrawRotated(pictures, t, clip, x, y, HeadingIndex(c.Heading), c.Kind, spanX, spanY, page);
    c.Width = static_cast<uint16_t>(spanX);
    c.Height = static_cast<uint16_t>(spanY);
  }

  if (c.Selected != CraftNotSelected) DrawBrackets(c.Selected, page, c, clip, view);

  if (state.ShowStatusBars && !IsProjectile(c) && c.SinceHit < 70) {
    DrawStatusBars(page, c, clip, view, state);
  }
}

void DrawBrackets(uint8_t mode, Page& page, const Craft& c, const Clip& clip, const View& view) {
  uint8_t k = 0;
  if (mode == 1)
    k = 70;
  else if (mode == 2)
    k = SideColour(c.Side);
  else
    return;
  const uint8_t k3 = Low8(k - 3);
  const uint8_t k6 = Low8(k - 6);
  // Width 15 gives 7 + 3 = 10, which leaves two free pixels between the picture and the bracket.
  const int64_t hx = c.Width / 2 + 3;
  const int64_t hy = c.Height / 2 + 3;
  const int64_t px = RoundAway(c.X - view.ViewX);
  const int64_t py = RoundAway(c.Y - view.ViewY);
  // Corners top-left, top-right, bottom-left, bottom-right; at each the corner,
  // then two pixels along the horizontal edge, then two along the vertical one,
  // always towards the other side.
  const int64_t cornerX[4] = {px - hx, px + hx, px - hx, px + hx};
  const int64_t cornerY[4] = {py - hy, py - hy, py + hy, py + hy};
  const int stepX[4] = {1, -1, 1, -1};
  const int stepY[4] = {1, 1, -1, -1};
  for (int q = 0; q < 4; ++q) {
    const int64_t qx = cornerX[q];
    const int64_t qy = cornerY[q];
    Pixel(clip, qx, qy, k, page);
    Pixel(clip, qx + stepX[q], qy, k3, page);
    Pixel(clip, qx + 2 * stepX[q], qy, k6, page);
    Pixel(clip, qx, qy + stepY[q], k3, page);
    Pixel(clip, qx, qy + 2 * stepY[q], k6, page);
  }
}

void DrawStatusBars(Page& page, const Craft& c, const Clip& clip, const View& view,
                    const DrawState& state) {
  if (!state.ShowStatusBars) return;
  const int64_t w = c.Width;
  const int64_t hw = w / 2;
  const int64_t hh = c.Height / 2;
  const int64_t cx = RoundAway(c.X) - view.ViewX;
  const int64_t cy = RoundAway(c.Y) - view.ViewY;
  // A full bar is w + 2 long and fits between the end dots: with w = 14 it runs from cx - 8 to cx
  // + 8, and the dots stand at cx - 9 and cx + 9.
  const int64_t x0 = cx - hw - 1;
  const int64_t y5 = cy + hh + 5;
  const int64_t y6 = cy + hh + 6;

  int64_t n = 0;
  // A maximum of 0 leaves the length at 0 instead of dividing by it. Otherwise 30 of 40 with w =
  // 14 gives 0.75 * 16 = 12.
  if (c.MaxShield != 0)
    n = RoundAway(static_cast<double>(c.Shield) / c.MaxShield * static_cast<double>(w + 2));
  if (c.Shield > 0) DrawLine(clip, Low16(x0), Low16(y5), Low16(x0 + n), Low16(y5), 90, page);

  int64_t m = 0;
  if (c.MaxHull != 0)
    m = RoundAway(static_cast<double>(c.Hull) / c.MaxHull * static_cast<double>(w + 2));
  DrawLine(clip, Low16(x0), Low16(y6), Low16(x0 + m), Low16(y6), 100, page);

  Pixel(clip, cx - hw - 2, y5, 80, page);
  Pixel(clip, cx - hw - 2, y6, 80, page);
  Pixel(clip, cx + hw + 2, y5, 80, page);
  Pixel(clip, cx + hw + 2, y6, 80, page);
}
