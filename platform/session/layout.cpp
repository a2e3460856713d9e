/*
 * Integer arithmetic linking window size, the picture's rectangle in the output and mouse driver
 * spots; SpotUnder and HostPixelOf map in opposite directions through the same rectangle.
 */
#include "platform/session/layout.h"

#include <algorithm>

namespace {

int StepHeight(bool aspect) {
  return aspect ? 240 : 200;
}

}  // namespace

PictureRect ScaledPicture(int scale, bool aspect) {
  return PictureRect{0, 0, 320 * scale, StepHeight(aspect) * scale};
}

int FittingScale(int areaW, int areaH, bool aspect) {
  return std::max(1, std::min(areaW / 320, areaH / StepHeight(aspect)));
}

int ScaleThatFits(int asked, int areaW, int areaH, bool aspect) {
  return std::min(asked, FittingScale(areaW, areaH, aspect));
}

PictureRect FitPicture(int outW, int outH, bool aspect) {
  const long long stepH = StepHeight(aspect);
  PictureRect r;
  // Compares the shapes by cross-multiplying, without rounding. For 1920 x 1080 with aspect,
  // 460800 > 345600, so the height decides: W is 1440 and X is 240.
  if (outW * stepH <= outH * 320LL) {  // as wide as the output
    r.W = outW;
    r.H = static_cast<int>((outW * stepH + 160) / 320);
  } else {  // as high as the output
    r.H = outH;
    r.W = static_cast<int>((outH * 320LL + stepH / 2) / stepH);
  }
  r.X = (outW - r.W) / 2;
  r.Y = (outH - r.H) / 2;
  return r;
}

std::optional<DriverSpot> SpotUnder(const PictureRect& shown, int x, int y) {
  if (shown.W <= 0 || shown.H <= 0) return std::nullopt;
  const long long dx = x - shown.X;
  const long long dy = y - shown.Y;
  // Negative offsets must go before the division, which truncates towards zero and would turn a
  // pixel just outside into spot 0. The upper bounds keep results within 639 and 199.
  if (dx < 0 || dy < 0 || dx >= shown.W || dy >= shown.H) return std::nullopt;
  return DriverSpot{static_cast<int>(dx * 640 / shown.W), static_cast<int>(dy * 200 / shown.H)};
}

DriverSpot HostPixelOf(const PictureRect& shown, DriverSpot spot) {
  // The middle of the screen pixel that the spot lies in.
  const long long column = spot.X / 2;
  // Spots 100 and 101 both lie in column 50; at W = 1440 that gives 101 * 1440 / 640 = 227.
  return DriverSpot{shown.X + static_cast<int>((column * 2 + 1) * shown.W / 640),
                    shown.Y + static_cast<int>((spot.Y * 2LL + 1) * shown.H / 400)};
}
