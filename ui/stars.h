// The star field behind the battle, and the view's scrolling and following.
#pragma once

#include <array>
#include <cstdint>

#include "lib/gl_vgr.h"
#include "math/random.h"

constexpr int StarCount = 200;

struct Star {
  double x = 0.0;
  double y = 0.0;
  uint8_t colour = 1;  // 1..8: its palette index and its speed class
};

struct StarField {
  std::array<Star, StarCount + 1> Stars{};  // stars 1..200
  double ScrollX = 0.0;
  double ScrollY = 0.0;
};

void InitStar(Star& s, RandomGen& rng, const Clip& clip);
void DoneStar(Star& s);
