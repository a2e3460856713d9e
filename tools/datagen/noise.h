// Deterministic noise for the drawings: the same numbers on every machine and
// every run, with no generator state.
#pragma once

#include <cstdint>

// Mixes three numbers into 32 well-stirred bits.
constexpr uint32_t Hash3(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// A number in [0, 1) for the pixel (x, y) of the drawing seed.
constexpr double Noise01(int x, int y, uint32_t seed) {
  return Hash3(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) / 4294967296.0;
}

// Smooth noise in [0, 1): values hashed on a lattice of the given cell size
// (in pixels) and blended between, for clouds and flames. x, y >= 0.
constexpr double SmoothNoise(int x, int y, int cell, uint32_t seed) {
  const int gx = x / cell, gy = y / cell;
  const double fx = (x % cell) / static_cast<double>(cell);
  const double fy = (y % cell) / static_cast<double>(cell);
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const double a = Noise01(gx, gy, seed), b = Noise01(gx + 1, gy, seed);
  const double c = Noise01(gx, gy + 1, seed), d = Noise01(gx + 1, gy + 1, seed);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}
