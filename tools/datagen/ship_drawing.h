// A small drawing board for ship pictures.
//
// Shapes are given for the right half of the ship, x measured from the centre
// line (x >= 0) and y from the nose (0, the top row) back; every shape is
// mirrored onto the left half, so a ship is symmetric left to right by
// construction. A pixel belongs to a shape when its centre lies inside it.
// Later shapes cover earlier ones; Part::None cuts holes.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/common/ep_file.h"

enum class Part : uint8_t {
  None,    // transparent
  Hull,    // the main body
  Plate,   // recessed plating on the body, a shade darker
  Wing,    // wings, pods and arms
  Engine,  // engine housings
  Flame,   // engine exhaust
  Glass,   // cockpit and bridge windows
  Gun,     // turrets and weapon pods
  Lamp,    // running lights
};

struct Point {
  double X, Y;
};

// The colours of one ship: ramps of the palette (Ramp::...) for its plating
// and its running lights.
struct ShipPaint {
  int Hull;
  int Wing;
  int Lamp;
};

class ShipDrawing {
 public:
  ShipDrawing(int width, int height);

  void Polygon(const std::vector<Point>& rightHalf, Part part);
  void Ellipse(double x, double y, double rx, double ry, Part part);
  void Box(double x0, double y0, double x1, double y1, Part part);
  // The pixel dx columns right of the centre column in row y, and its mirror.
  void Dot(int dx, int y, Part part);

  // Shades every part from its ramp: outlines and seams darker, the inside
  // and the front lighter.
  EpPicture Shade(ShipPaint paint) const;

 private:
  template <typename Inside>
  void Fill(Part part, Inside inside);
  Part At(int x, int y) const;

  int width_, height_;
  std::vector<Part> parts_;
};
