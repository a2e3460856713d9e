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
