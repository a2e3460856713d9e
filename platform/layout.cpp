/*
 * Sizes and centres the 320 x 200 picture, counted as 240 lines high when the aspect is corrected.
 */
#include "platform/layout.h"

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

PictureRect FitPicture(int outW, int outH, bool aspect) {
  const long long stepH = StepHeight(aspect);
  PictureRect r;
  // Compares the proportions by cross-multiplying. For 1920 x 1080 with aspect, 460,800 exceeds
  // 345,600, so the height is 1080, the width 1440 and X 240.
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
