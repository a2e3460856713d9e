// The palette file "game2.pal": a 60-byte header that the game skips, then
// 256 colours of red, green and blue, each an intensity 0..63 as the VGA's
// colour table takes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/common/byte_files.h"

constexpr int PalHeaderSize = 60;
constexpr int PalFileSize = PalHeaderSize + 256 * 3;  // 828

struct Rgb6 {
  uint8_t R = 0, G = 0, B = 0;  // 0..63 each
  bool operator==(const Rgb6&) const = default;
};

struct Palette {
  std::array<uint8_t, PalHeaderSize> Header{};
  std::array<Rgb6, 256> Colours{};
};

Bytes EncodePalette(const Palette& palette);

// Strict: exactly 828 bytes, every component 0..63.
bool DecodePalette(const Bytes& bytes, Palette& palette, std::string& error);

// A 6-bit intensity as an 8-bit one: the six bits repeated into the low two,
// so 0 stays 0, 63 becomes 255 and the steps are as even as 8 bits allow.
constexpr uint8_t Expand6To8(uint8_t v) {
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// Brightness of a colour as the eye sees it, in thousandths of a 6-bit step
// (0 for black, 63,000 for white): 299 red + 587 green + 114 blue.
constexpr int Luminance(Rgb6 c) {
  return 299 * c.R + 587 * c.G + 114 * c.B;
}
