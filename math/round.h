// The two roundings of the game and the field-width conversions.
//
// Every real that becomes a whole number goes through one of these, never
// through a plain cast: a double out of range of the integer type is undefined
// behaviour in C++, and a craft can fly arbitrarily far. The checked step is a
// 64-bit value saturated at the ends of its range (NaN gives 0); a field then
// keeps the low bits that its own type holds.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// A double that is already a whole number (or infinite, or NaN) as the
// checked step gives it.
int64_t SaturatedWhole(double whole);

// Nearest whole number, an exact half away from zero (the game's usual Round).
// Below 2^52 the truncation and the fraction it leaves are both exact; from
// 2^52 on every double is a whole number.
inline int64_t RoundAway(double v) {
  if (!(std::fabs(v) < 0x1p52)) return SaturatedWhole(v);
  const auto whole = static_cast<int64_t>(v);
  const double fraction = v - static_cast<double>(whole);
  return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
}

// Nearest whole number, an exact half to the even neighbour (rotated drawing, Direction).
// Below 2^52, v + 2^52 (with v's sign) lies where the doubles are the whole
// numbers, so the addition itself rounds, in the mode the game never leaves.
inline int64_t RoundEven(double v) {
  if (!(std::fabs(v) < 0x1p52)) return SaturatedWhole(v);
  const double shift = std::copysign(0x1p52, v);
  return static_cast<int64_t>((v + shift) - shift);
}

// The nearest whole number to v, an exact half to the even one, in the low
// bits of the result, for |v| < 2^51, in one addition: v + 1.5 * 2^52 lies
// in 2^52..2^53, where the doubles are exactly the whole numbers, so the
// addition itself rounds (in the rounding mode the game never leaves), and
// the sum's mantissa holds that number in two's complement. (The bits are
// copied rather than std::bit_cast, which not every standard library the
// game is built with has.)
inline uint64_t NearestEvenBits(double v) {
  const double sum = v + 0x1.8p52;
  uint64_t bits;
  std::memcpy(&bits, &sum, sizeof bits);
  return bits;
}

// The truncation of v towards zero, saturated like the roundings.
int64_t TruncToInt64(double v);

// True when v rounds (half away) to a value inside the 32-bit signed range.
bool RoundFitsInt32(double v);

// The low bits that a field of the given width keeps.
inline int16_t Low16(int64_t v) {
  return static_cast<int16_t>(static_cast<uint16_t>(v));
}
inline uint16_t Low16u(int64_t v) {
  return static_cast<uint16_t>(v);
}
inline int32_t Low32(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}
inline uint8_t Low8(int64_t v) {
  return static_cast<uint8_t>(v);
}
