/*
 * Draws crosshairs and explosion frames at positions in the battle view. Both draw functions first
 * test whether the shape can touch the view, and leave its state alone if it cannot. They read
 * FramesLeft to pick the stage of the animation but do not count it down, so that has to happen
 * between drawings.
 */
#include "draw/markers.h"

#include "lib/lines.h"
#include "math/round.h"

namespace {

// The battle view's fixed right and bottom edges, for the marker lines.
constexpr int32_t kViewRight = BattleViewRight;
constexpr int32_t kViewBottom = ScreenHeight - 1;

// Sums of 32-bit signed values, wrapping as 32-bit arithmetic does.
int32_t Sum32(int64_t v) {
  return Low32(v);
}

}  // namespace

// The slots rise as the count falls, mostly two frames to a slot: kind 1 starts at 6 left with
// slot 1, kind 2 at 13 left with slot 7, and slot 12 lasts a single frame.
uint16_t ExplosionSlot(uint16_t kind, uint16_t framesLeft) {
  if (kind == 1) {
    if (framesLeft == 6 || framesLeft == 5) return 1;
    if (framesLeft == 4 || framesLeft == 3) return 2;
    if (framesLeft == 2 || framesLeft == 1) return 3;
  } else if (kind == 2) {
    if (framesLeft == 13 || framesLeft == 12) return 7;
    if (framesLeft == 11 || framesLeft == 10) return 8;
    if (framesLeft == 9 || framesLeft == 8) return 9;
    if (framesLeft == 7 || framesLeft == 6) return 10;
    if (framesLeft == 5 || framesLeft == 4) return 11;
    if (framesLeft == 3) return 12;
    if (framesLeft == 2 || framesLeft == 1) return 13;
  }
  return 0;
}

void DrawMarker(Page& page, Marker& m, const Clip& clip, const View& view) {
  if (m.FramesLeft == 0) return;
  // A marker that is not InWorld already holds view coordinates, so nothing is subtracted.
  const int32_t vx = m.InWorld ? view.ViewX : 0;
  const int32_t vy = m.InWorld ? view.ViewY : 0;
  const int32_t hw = m.HalfWidth;
  const int32_t hh = m.HalfHeight;
  if (!(Sum32(int64_t{vx} - hw) <= m.X && m.X < Sum32(int64_t{vx} + kViewRight + hw) &&
        Sum32(int64_t{vy} - hh) <= m.Y && m.Y < Sum32(int64_t{vy} + kViewBottom + hh)))
    return;
  // This follows the view test, so a marker out of view keeps its colour.
  if (m.FramesLeft < 10) m.Colour = Low8(m.Colour - 1);
  const int32_t sx = Sum32(int64_t{m.X} - vx);
  const int32_t sy = Sum32(int64_t{m.Y} - vy);
  const uint8_t c = m.Colour;
  const int16_t x = Low16(sx);
  const int16_t y = Low16(sy);

  if (m.FramesLeft > 16) {
    // With 19, 18 and 17 frames left t is 1, 2 and 3, and each arm covers t quarters of its way.
    // At sx 140 and hw 4 the left arm ends at 34, 68 and 102, then at 136 in the full crosshair
    // below. More than 20 frames would make t negative.
    const int t = 20 - m.FramesLeft;
    const int64_t a = RoundAway((static_cast<double>(sx) - hw) / 4 * t);
    const int64_t b = RoundAway((kViewRight - (static_cast<double>(sx) + hw)) / 4 * t);
    const int64_t d = RoundAway((static_cast<double>(sy) - hh) / 4 * t);
    const int64_t e = RoundAway((kViewBottom - (static_cast<double>(sy) + hh)) / 4 * t);
    DrawLine(clip, 0, y, Low16(a), y, c, page);
    DrawLine(clip, Low16(kViewRight - b), y, kViewRight, y, c, page);
    DrawLine(clip, x, 0, x, Low16(d), c, page);
    DrawLine(clip, x, Low16(kViewBottom - e), x, kViewBottom, c, page);
    return;
  }
  DrawLine(clip, 0, y, Low16(sx - hw), y, c, page);
  DrawLine(clip, Low16(sx + hw), y, kViewRight, y, c, page);
  DrawLine(clip, x, 0, x, Low16(sy - hh), c, page);
  DrawLine(clip, x, Low16(sy + hh), x, kViewBottom, c, page);
}

void DrawExplosion(Page& page, Explosion& e, const Clip& clip, const View& view,
                   const V2D& frames) {
  const uint16_t slot = ExplosionSlot(e.Kind, e.FramesLeft);
  if (slot == 0) return;
  const int32_t w2 = e.Width / 2;
  const int32_t h2 = e.Height / 2;
  // The test uses the spans from before this drawing; new ones are set only when it passes.
  if (!(Sum32(int64_t{view.ViewX} - w2) < e.X &&
        e.X < Sum32(int64_t{view.ViewX} + clip.ClipRight + w2) &&
        Sum32(int64_t{view.ViewY} - h2) < e.Y &&
        e.Y < Sum32(int64_t{view.ViewY} + clip.ClipBottom + h2)))
    return;
  const auto x = static_cast<double>(Sum32(int64_t{e.X} - view.ViewX));
  const auto y = static_cast<double>(Sum32(int64_t{e.Y} - view.ViewY));
  V2DDrawFrame(frames, clip, x, y, slot, 0, 0, 1, e.Width, e.Height, page);
}
