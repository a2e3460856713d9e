/*
 * Fills the 256 colours from a table of ramps and two rows of greys. MakePalette blends the ten
 * shades of each ramp from its three stops through Between and Step and stores them at Base + 1 to
 * Base + 10. Every channel stays within 0..63, because the stops do and a blend never leaves their
 * span.
 */
#include "tools/datagen/palette.h"

#include <cmath>
#include <cstring>

namespace {

// A ramp given by its darkest shade, its sixth shade and its brightest shade;
// the shades between are straight steps.
struct RampStops {
  int Base;
  Rgb6 Dark, Mid, Bright;
};

// The bases are the tens from 10 to 240, each used once; a repeated base would overwrite the
// earlier ramp.
constexpr RampStops Ramps[] = {
    {Ramp::Red, {16, 3, 3}, {42, 8, 6}, {63, 18, 12}},
    {Ramp::Green, {4, 16, 5}, {10, 40, 12}, {20, 63, 22}},
    {Ramp::Amber, {18, 10, 2}, {44, 30, 6}, {63, 48, 12}},
    {Ramp::Purple, {15, 5, 20}, {34, 12, 44}, {50, 22, 63}},
    {Ramp::Iron, {7, 7, 8}, {22, 22, 24}, {40, 40, 42}},
    {Ramp::Yellow, {22, 20, 3}, {46, 44, 8}, {63, 63, 20}},
    {Ramp::Silver, {20, 22, 26}, {40, 42, 46}, {58, 60, 63}},
    {Ramp::Blue, {5, 10, 24}, {14, 26, 48}, {24, 42, 63}},
    {Ramp::Orange, {16, 6, 2}, {40, 16, 4}, {63, 34, 6}},
    {Ramp::Steel, {6, 8, 11}, {24, 28, 34}, {48, 54, 60}},
    {Ramp::Bronze, {10, 6, 3}, {34, 24, 12}, {60, 48, 30}},
    {Ramp::Shadow, {3, 4, 6}, {12, 14, 19}, {26, 30, 38}},
    {Ramp::Fire, {18, 2, 0}, {63, 30, 3}, {63, 63, 50}},
    {Ramp::Smoke, {6, 5, 5}, {20, 17, 15}, {36, 32, 29}},
    {Ramp::Pink, {20, 5, 12}, {46, 12, 30}, {63, 24, 46}},
    {Ramp::Cyan, {6, 20, 22}, {14, 44, 48}, {30, 63, 63}},
    {Ramp::Violet, {14, 10, 22}, {36, 28, 50}, {56, 50, 63}},
    {Ramp::Glass, {2, 8, 14}, {14, 32, 44}, {44, 60, 63}},
    {Ramp::Glow, {8, 10, 26}, {24, 34, 58}, {54, 60, 63}},
    {Ramp::Nebula, {1, 0, 2}, {4, 2, 7}, {8, 4, 12}},
    {Ramp::Console, {5, 6, 7}, {20, 22, 24}, {40, 42, 44}},
    {Ramp::Lamp, {16, 7, 0}, {44, 28, 2}, {63, 54, 22}},
    {Ramp::Signal, {2, 12, 6}, {8, 36, 16}, {34, 63, 38}},
    {Ramp::Crimson, {10, 2, 2}, {30, 6, 5}, {63, 16, 10}},
};

uint8_t Step(uint8_t from, uint8_t to, double t) {
  // The difference is taken as an int, so falling channels work too. From 16 to 42 at t = 0.4
  // gives 26.4, stored as 26.
  return static_cast<uint8_t>(std::lround(from + (to - from) * t));
}

Rgb6 Between(Rgb6 a, Rgb6 b, double t) {
  return {Step(a.R, b.R, t), Step(a.G, b.G, t), Step(a.B, b.B, t)};
}

constexpr char Signature[] = "KESTROM PALETTE: 256 colours, red green blue, 0..63";

}  // namespace

Palette MakePalette() {
  Palette p;
  std::memcpy(p.Header.data(), Signature, sizeof Signature - 1);
  p.Colours[0] = {0, 0, 0};
  // The stars' greys, evenly from a dim 14 to full white.
  for (int n = 1; n <= 10; ++n) {
    const auto v = static_cast<uint8_t>(std::lround(14 + (63 - 14) * (n - 1) / 9.0));
    p.Colours[n] = {v, v, v};
  }
  for (const RampStops& r : Ramps) {
    for (int n = 1; n <= 10; ++n) {
      // The sixth shade ends one half and starts the other: five steps lead from Dark to Mid, four
      // from Mid to Bright. Shade 3 has t = 2/5, shade 8 has t = 2/4.
      p.Colours[r.Base + n] =
          n <= 6 ? Between(r.Dark, r.Mid, (n - 1) / 5.0) : Between(r.Mid, r.Bright, (n - 6) / 4.0);
    }
  }
  // Five shades and no more: 250 + 5 is the last index.
  for (int n = 1; n <= 5; ++n) {
    const auto v = static_cast<uint8_t>(2 * n);
    p.Colours[Ramp::Dark + n] = {v, v, v};
  }
  return p;
}
