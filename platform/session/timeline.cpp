/*
 * Converts between columns of the bar and frames of a recording, and paints the strip. Both
 * conversions round to the nearest and clamp to the ends, so that a drag beyond the bar lands on
 * the first or last frame. Painting goes from back to front: backdrop, curves, bar, keyframe
 * marks, the present frame's marker, times and pointer.
 */
#include "platform/session/timeline.h"

#include <algorithm>
#include <string>

#include "platform/replay/replay.h"

// With last 11 the middle of the bar gives frame 6.
uint32_t TimelineFrameAt(int x, uint32_t last) {
  if (last <= 1) return 1;
  const int col = std::clamp(x, TimelineLeft, TimelineRight) - TimelineLeft;
  const uint64_t span = last - 1;
  const uint64_t width = TimelineRight - TimelineLeft;
  return static_cast<uint32_t>(1 + (col * span + width / 2) / width);
}

// The early return also keeps last - 1 from being a zero divisor. On a long recording several
// frames share a column.
int TimelineColumn(uint32_t f, uint32_t last) {
  if (last <= 1) return TimelineLeft;
  const uint64_t at = std::clamp<uint32_t>(f, 1, last) - 1;
  const uint64_t width = TimelineRight - TimelineLeft;
  return TimelineLeft + static_cast<int>((at * width + (last - 1) / 2) / (last - 1));
}

namespace {

// Rows: the times at the top, the curves under them, the bar and the
// keyframes' marks under it.
constexpr int kCurveTop = TimelineTop + 8;
constexpr int kCurveRows = 6;
constexpr int kBarY = TimelineTop + 15;

// The fleets as two curves over the bar, scaled to the largest count.
void DrawFleets(RgbPicture& pic, const TimelineView& v) {
  if (!v.Fleets || v.Fleets->empty()) return;
  // Starts at 1 so that the division holds when neither side has a ship.
  int most = 1;
  for (const auto& [frame, c] : *v.Fleets)
    most = std::max({most, c.Yours, c.Enemy});
  for (const auto& [frame, c] : *v.Fleets) {
    const int x = TimelineColumn(std::max<uint32_t>(frame, 1), v.Last);
    // With most 40, a count of 40 lies 5 rows above the lowest row, 20 lies 2 above it and 7 on
    // it.
    const int yours = kCurveTop + kCurveRows - 1 - c.Yours * (kCurveRows - 1) / most;
    const int enemy = kCurveTop + kCurveRows - 1 - c.Enemy * (kCurveRows - 1) / most;
    FillRect(pic, x, enemy, 1, 1, Rgb(240, 110, 100));
    // Drawn second, so this colour shows where the two counts share a row.
    FillRect(pic, x, yours, 1, 1, Rgb(110, 220, 130));
  }
}

// The host's own pointer: a small arrow.
void DrawPointer(RgbPicture& pic, int x, int y) {
  for (int r = 0; r < 7; ++r) {
    // One column wider than the white over it, which leaves a dark right edge.
    FillRect(pic, x, y + r, r / 2 + 2, 1, Rgb(0, 0, 0));
    FillRect(pic, x, y + r, r / 2 + 1, 1, Rgb(255, 255, 255));
  }
}

}  // namespace

void DrawTimeline(RgbPicture& pic, const TimelineView& v) {
  FillRect(pic, 0, TimelineTop, PictureWidth, TimelineHeight, Rgb(12, 16, 30), 200);
  FillRect(pic, 0, TimelineTop, PictureWidth, 1, Rgb(120, 140, 190));
  DrawFleets(pic, v);
  const int now = TimelineColumn(v.Present, v.Last);
  FillRect(pic, TimelineLeft, kBarY, TimelineRight - TimelineLeft + 1, 2, Rgb(70, 80, 110));
  FillRect(pic, TimelineLeft, kBarY, now - TimelineLeft + 1, 2, Rgb(150, 170, 230));
  for (const uint32_t k : v.Keyframes)
    FillRect(pic, TimelineColumn(std::max<uint32_t>(k, 1), v.Last), kBarY + 2, 1, 2,
             Rgb(200, 200, 120));
  FillRect(pic, now - 1, kBarY - 2, 3, 6, Rgb(255, 255, 255));
  const std::string length = FrameTimeText(v.Last);
  DrawHostText(pic, TimelineLeft - 1, TimelineTop + 1, FrameTimeText(v.Present),
               Rgb(255, 255, 255));
  DrawHostText(pic, TimelineRight + 1 - HostTextWidth(length), TimelineTop + 1, length,
               Rgb(170, 180, 200));
  if (v.PointerX >= 0) DrawPointer(pic, v.PointerX, v.PointerY);
}
