/*
 * Drifts a field of stars and moves the battle view along with it. On each StarFieldFrame call,
 * UpdateScroll first turns the camera mode into a movement, which then shifts the stars and, in
 * free mode, the view. InitStar has to scatter the stars beforehand, or they all start in the top
 * left corner.
 */
#include "ui/stars.h"

#include "math/round.h"

void InitStar(Star& s, RandomGen& rng, const Clip& clip) {
  s.x = Random(rng, clip.ClipRight + 1);
  s.y = Random(rng, clip.ClipBottom + 1);
  s.colour = static_cast<uint8_t>(Random(rng, 8) + 1);
}

void DrawStar(const Star& s, const Clip& clip, Page& page) {
  PutPixel(clip, Low16u(RoundAway(s.x)), Low16u(RoundAway(s.y)), s.colour, page);
}

void MoveStar(Star& s, double vx, double vy, const Clip& clip) {
  // At a scroll of 8, colour 8 moves 8 / 1.5 = 5.3 pixels and colour 1 only 1.6.
  const double f = (11 - s.colour) * 0.5;  // 5 for the dimmest class down to 1.5
  s.x = s.x - vx / f;
  s.y = s.y - vy / f;
  // Wraps once per axis, so a step must stay shorter than the clip. With ClipRight 279, 281
  // becomes 2 and -2 becomes 277.
  if (s.x > clip.ClipRight) s.x = s.x - clip.ClipRight;
  if (s.y > clip.ClipBottom) s.y = s.y - clip.ClipBottom;
  if (s.x < 0) s.x = clip.ClipRight + s.x;
  if (s.y < 0) s.y = clip.ClipBottom + s.y;
}

void DoneStar(Star&) {}

void UpdateScroll(StarField& f, const World& w, const MouseState& m, const MouseRegs& regs,
                  const Tables& t) {
  // Any other camera mode keeps these zeros, and the stars stand still.
  f.ScrollX = 0.0;
  f.ScrollY = 0.0;
  if (w.CameraMode == CameraFree) {
    const int16_t x = MouseX(regs);
    const int16_t y = MouseY(regs);
    // While a box is dragged the mouse window ends at the view's last column.
    const int16_t rightEdge = m.BoxState == BoxDragging ? BattleViewRight : ScreenWidth - 1;
    if (x == 0) f.ScrollX -= EdgeScroll;
    if (x == rightEdge) f.ScrollX += EdgeScroll;
    if (y == 0) f.ScrollY -= EdgeScroll;
    if (y == ScreenHeight - 1) f.ScrollY += EdgeScroll;
  }
  if (w.CameraMode == CameraFollow) {
    const Craft& c = w.crafts[w.CameraCraft];
    const int h = HeadingIndex(c.Heading);
    f.ScrollX = c.Speed * t.SinTable[h];
    f.ScrollY = c.Speed * t.CosTable[h];
  }
}

void StarFieldFrame(StarField& f, View& view, const World& w, const MouseState& m,
                    const MouseRegs& regs, const Tables& t, const Clip& clip, Page& page) {
  UpdateScroll(f, w, m, regs, t);
  for (int i = 1; i <= StarCount; ++i) {
    DrawStar(f.Stars[i], clip, page);
    MoveStar(f.Stars[i], f.ScrollX, f.ScrollY, clip);
  }
  if (w.CameraMode == CameraFree) {
    view.ViewX = Low32(view.ViewX + RoundAway(f.ScrollX));
    view.ViewY = Low32(view.ViewY + RoundAway(f.ScrollY));
  }
  if (w.CameraMode == CameraFollow) {
    // The followed craft sits in the middle of the 280 by 200 battle view.
    const Craft& c = w.crafts[w.CameraCraft];
    // Taken from the position, not summed from ScrollX, so rounding cannot build up: X = 500 gives
    // 360.
    view.ViewX = Low32(RoundAway(c.X - 140));
    view.ViewY = Low32(RoundAway(c.Y - 100));
  }
}
