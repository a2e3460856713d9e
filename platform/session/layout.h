// The size and place of the picture in the window.
//
// The 320 x 200 screen is shown in the 4:3 shape of the monitors the game was
// made for (320 x 240 host pixels per scale step), or with square pixels
// (320 x 200 per step).
#pragma once

#include <optional>

struct PictureRect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  bool operator==(const PictureRect&) const = default;
};

// The window size at a whole-number scale.
PictureRect ScaledPicture(int scale, bool aspect);

// The largest whole-number scale whose window fits into an area; at least 1.
int FittingScale(int areaW, int areaH, bool aspect);

// The scale asked for when its window fits into the area, else the largest
// that fits (at least 1).
int ScaleThatFits(int asked, int areaW, int areaH, bool aspect);

// The largest picture of the shape that fits into an output of outW x outH,
// centred; what is left are black borders.
PictureRect FitPicture(int outW, int outH, bool aspect);

// A spot of the mouse driver: its horizontal coordinate counts two units per
// screen column (0..639), its vertical one a unit per row (0..199).
struct DriverSpot {
  int X = 0;
  int Y = 0;
  bool operator==(const DriverSpot&) const = default;
};

// The driver's spot under the host pixel (x, y) of an output showing the
// picture at shown; none when the pixel lies outside the picture.
std::optional<DriverSpot> SpotUnder(const PictureRect& shown, int x, int y);

// The host pixel in the middle of where a driver spot is shown.
DriverSpot HostPixelOf(const PictureRect& shown, DriverSpot spot);
