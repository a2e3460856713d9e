/*
 * Turns a list of shapes into a shaded picture in two stages. The shape calls only mark which part
 * owns each pixel of parts_, all but Dot through Fill, so the order of the calls decides what
 * stays visible. Shade then reads the finished map, measures how deep each pixel lies inside its
 * part and picks a palette index from the part, that depth and the row. It changes nothing in the
 * drawing.
 */
#include "tools/datagen/ship_drawing.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "tools/datagen/palette.h"

ShipDrawing::ShipDrawing(int width, int height)
    : width_(width), height_(height), parts_(static_cast<size_t>(width) * height, Part::None) {}

// Tests the pixel centres of the right half (the centre column just right of
// the centre line) and writes each hit to its mirror pixel as well.
template <typename Inside>
void ShipDrawing::Fill(Part part, Inside inside) {
  for (int y = 0; y < height_; ++y) {
    for (int x = width_ / 2; x < width_; ++x) {
      // With a width of 21, column 10 gives 0, which is raised to 1e-9, and column 20 gives 10 and
      // is mirrored to column 0.
      const double cx = std::max(x + 0.5 - width_ / 2.0, 1e-9);
      if (!inside(cx, y + 0.5)) continue;
      parts_[static_cast<size_t>(y) * width_ + x] = part;
      parts_[static_cast<size_t>(y) * width_ + (width_ - 1 - x)] = part;
    }
  }
}

void ShipDrawing::Polygon(const std::vector<Point>& p, Part part) {
  Fill(part, [&](double x, double y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
      // Even-odd rule: each edge crossed to the right of the point flips the answer. Comparing
      // with > on both ends counts a corner shared by two edges once and skips level edges, whose
      // height of 0 would otherwise be a divisor.
      if ((p[i].Y > y) != (p[j].Y > y) &&
          x < (p[j].X - p[i].X) * (y - p[i].Y) / (p[j].Y - p[i].Y) + p[i].X) {
        in = !in;
      }
    }
    return in;
  });
}

void ShipDrawing::Ellipse(double ex, double ey, double rx, double ry, Part part) {
  Fill(part, [&](double x, double y) {
    const double u = (x - ex) / rx, v = (y - ey) / ry;
    return u * u + v * v <= 1.0;
  });
}

void ShipDrawing::Box(double x0, double y0, double x1, double y1, Part part) {
  Fill(part, [&](double x, double y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
}

void ShipDrawing::Dot(int dx, int y, Part part) {
  // Nothing is clipped here: dx must lie in 0..width_ - 1 - width_ / 2 and y inside the picture.
  // At a width of 21 the largest dx is 10.
  const int x = width_ / 2 + dx;
  parts_[static_cast<size_t>(y) * width_ + x] = part;
  parts_[static_cast<size_t>(y) * width_ + (width_ - 1 - x)] = part;
}

Part ShipDrawing::At(int x, int y) const {
  // Outside counts as None, so a part that touches the picture's rim gets an edge there.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Part::None;
  return parts_[static_cast<size_t>(y) * width_ + x];
}

EpPicture ShipDrawing::Shade(ShipPaint paint) const {
  // Distance of every pixel from the nearest pixel of another part, in steps
  // across edges (1: on the border).
  std::vector<int> depth(parts_.size(), 0);
  // A breadth-first search from all border pixels at once. Since the queue holds pixels in order
  // of depth, the first visit gives the shortest distance; 0 means not yet visited.
  std::deque<int> queue;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Part p = At(x, y);
      if (p == Part::None) continue;
      if (At(x - 1, y) != p || At(x + 1, y) != p || At(x, y - 1) != p || At(x, y + 1) != p) {
        depth[y * width_ + x] = 1;
        queue.push_back(y * width_ + x);
      }
    }
  }
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    const int x = i % width_, y = i / width_;
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      // This test also rejects neighbours outside the picture, so it must come before j is used as
      // an index.
      if (At(n[0], n[1]) != parts_[i]) continue;
      const int j = n[1] * width_ + n[0];
      if (depth[j] == 0) {
        depth[j] = depth[i] + 1;
        queue.push_back(j);
      }
    }
  }

  EpPicture picture(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Part p = At(x, y);
      if (p == Part::None) continue;
      const int d = depth[y * width_ + x];
      const bool outline = At(x - 1, y) == Part::None || At(x + 1, y) == Part::None ||
                           At(x, y - 1) == Part::None || At(x, y + 1) == Part::None;
      int ramp = paint.Hull;
      int level = 7;
      switch (p) {
        case Part::Hull:
          level = 7;
          break;
        case Part::Plate:
          level = 5;
          break;
        case Part::Wing:
          ramp = paint.Wing;
          level = 6;
          break;
        case Part::Engine:
          ramp = Ramp::Iron;
          level = 7;
          break;
        case Part::Flame:
          ramp = Ramp::Glow;
          level = outline ? 8 : 10;
          break;
        case Part::Glass:
          ramp = Ramp::Glass;
          // A window needs a pixel with glass on all four sides to show a bright middle; narrower
          // ones stay at 7.
          level = d >= 2 ? 10 : 7;
          break;
        case Part::Gun:
          ramp = Ramp::Iron;
          level = d >= 2 ? 9 : 7;
          break;
        case Part::Lamp:
          ramp = paint.Lamp;
          level = 10;
          break;
        case Part::None:
          break;
      }
      // Flames, windows and lamps give their own light, so they skip the edge and front-to-back
      // shading.
      if (p != Part::Flame && p != Part::Glass && p != Part::Lamp) {
        // Outline pixels also have depth 1, so they are tested first. Depth 2 keeps the base
        // level.
        if (outline)
          level -= 2;
        else if (d == 1)
          level -= 1;  // a seam against another part
        else if (d >= 3)
          level += 1;
        // For a height of 27 the front is rows 0 to 8 and the darker stern rows 22 to 26.
        if (y < height_ * 0.3) level += 1;  // light falls on the front
        if (y > height_ * 0.8) level -= 1;
      }
      // The clamp keeps the index inside its ramp: a gun pixel at depth 3 in the front reaches 9 +
      // 1 + 1 = 11, which would be the darkest shade of the next ramp.
      picture.At(x, y) = static_cast<uint8_t>(ramp + std::clamp(level, 1, 10));
    }
  }
  return picture;
}
