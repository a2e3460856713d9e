// The .ep picture file: ten header bytes that the game never interprets, the
// largest column index and the largest row index as 16-bit little-endian
// words, then one palette index per pixel, rows from the top, each row from
// the left. Colour 0 is transparent in ship pictures and explosion frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/byte_files.h"

constexpr int EpHeaderSize = 10;
constexpr int EpPixelOffset = 14;

using EpHeader = std::array<uint8_t, EpHeaderSize>;

// The header our own tools write: the text "KESTROM EP".
constexpr EpHeader KestromEpHeader = {'K', 'E', 'S', 'T', 'R', 'O', 'M', ' ', 'E', 'P'};

struct EpPicture {
  EpHeader Header = KestromEpHeader;
  int Width = 0;                // MaxX + 1
  int Height = 0;               // MaxY + 1
  std::vector<uint8_t> Pixels;  // Width * Height, row by row

  EpPicture() = default;
  EpPicture(int width, int height, uint8_t fill = 0)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height, fill) {}

  uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
  uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

Bytes EncodeEp(const EpPicture& picture);

// Strict: the file must hold the 14 header bytes and exactly the pixels that
// its sizes announce, no fewer and no more.
bool DecodeEp(const Bytes& bytes, EpPicture& picture, std::string& error);
