#include "tools/datagen/explosions.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/noise.h"
#include "tools/datagen/palette.h"

namespace {

// One frame of a fireball. Distances are fractions of the picture's half size.
struct Blast {
  int Size;       // width and height, odd so that the blast has a centre pixel
  double Reach;   // how far the fire reaches
  double Core;    // fire shade at the centre, 1..10 (10 white hot)
  double Holes;   // share of pixels already burnt out, growing outwards
  double Sparks;  // share of loose sparks beyond the fire
  uint32_t Seed;
};

// The distance of pixel (x, y) from the centre pixel (c, c): the sum of the
// whole squares is exact and the square root correctly rounded, so the same
// on every machine (a C library's hypot need not be).
double FromCentre(int x, int y, int c) {
  return std::sqrt(static_cast<double>((x - c) * (x - c) + (y - c) * (y - c)));
}

EpPicture Fireball(const Blast& b) {
  EpPicture picture(b.Size, b.Size);
  const double half = b.Size / 2.0;
  const int c = b.Size / 2;
  const int cell = std::max(2, b.Size / 5);  // the size of the flames' tongues
  for (int y = 0; y < b.Size; ++y) {
    for (int x = 0; x < b.Size; ++x) {
      const double r = FromCentre(x, y, c) / half;
      const double n = Noise01(x, y, b.Seed);
      const double tongues = SmoothNoise(x, y, cell, b.Seed + 1);
      const double reach = b.Reach * (0.72 + 0.45 * tongues);
      uint8_t colour = 0;
      if (r < reach) {
        const double flicker = SmoothNoise(x, y, std::max(2, cell / 2), b.Seed + 2);
        const double q = r / reach;
        const double heat = b.Core * (1.0 - q * q) + (flicker - 0.5) * 4.0 + (n - 0.5) * 1.2;
        if (heat >= 1.5) {
          colour = static_cast<uint8_t>(Ramp::Fire + std::clamp(static_cast<int>(heat), 1, 10));
        } else {
          colour = static_cast<uint8_t>(Ramp::Smoke + 3 + static_cast<int>(flicker * 4));
        }
        const double burnt = SmoothNoise(x, y, 3, b.Seed + 3) * 0.8 + n * 0.2;
        if (burnt < b.Holes * (0.4 + r)) colour = 0;
      } else if (r < 1.0 && n < b.Sparks) {
        colour = static_cast<uint8_t>(Ramp::Fire + 7 + static_cast<int>(n / b.Sparks * 3));
      }
      picture.At(x, y) = colour;
    }
  }
  return picture;
}

// One frame of the ring blast: a thin shock wave of blue-white light.
EpPicture Ring(int size, double radius, double brightness, uint32_t seed) {
  EpPicture picture(size, size);
  const double half = size / 2.0;
  const int c = size / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double r = FromCentre(x, y, c) / half;
      const double n = Noise01(x, y, seed);
      const double off = std::abs(r - radius);
      if (off < 0.12 && n > 0.15) {
        const int level = static_cast<int>(brightness - off * 30 + n * 2);
        if (level >= 1) picture.At(x, y) = static_cast<uint8_t>(Ramp::Glow + std::min(level, 10));
      } else if (r < radius * 0.5 && n < 0.25 * brightness / 10) {
        picture.At(x, y) = static_cast<uint8_t>(Ramp::Fire + 6);
      }
    }
  }
  return picture;
}

}  // namespace

std::vector<NamedPicture> MakeExplosionFrames() {
  std::vector<NamedPicture> frames;
  // The small blast of a projectile's hit: a flash that cools at once.
  frames.push_back({"b2boom1.ep", Fireball({9, 0.8, 10, 0.0, 0.00, 101})});
  frames.push_back({"b2boom2.ep", Fireball({11, 0.9, 8, 0.2, 0.05, 102})});
  frames.push_back({"b2boom3.ep", Fireball({13, 1.0, 5, 0.5, 0.08, 103})});
  // The ring blast.
  frames.push_back({"bboom1.ep", Ring(11, 0.5, 10, 201)});
  frames.push_back({"bboom2.ep", Ring(13, 0.7, 8, 202)});
  frames.push_back({"bboom3.ep", Ring(15, 0.85, 6, 203)});
  // The big blast: a white flash that swells into fire, then burns out to smoke.
  frames.push_back({"iboom1k.ep", Fireball({17, 0.60, 12, 0.00, 0.00, 301})});
  frames.push_back({"iboom2k.ep", Fireball({23, 0.75, 11, 0.00, 0.02, 302})});
  frames.push_back({"iboom3k.ep", Fireball({29, 0.85, 10, 0.05, 0.03, 303})});
  frames.push_back({"iboom4k.ep", Fireball({35, 0.90, 8.5, 0.12, 0.04, 304})});
  frames.push_back({"iboom5k.ep", Fireball({41, 0.95, 7, 0.25, 0.05, 305})});
  frames.push_back({"iboom6k.ep", Fireball({45, 1.00, 5, 0.40, 0.05, 306})});
  frames.push_back({"iboom7k.ep", Fireball({47, 1.00, 3, 0.60, 0.04, 307})});
  return frames;
}
