// Indexed (palette) PNG images, for looking at and editing the game's pictures
// with ordinary tools.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/byte_files.h"

struct Rgb8 {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const Rgb8&) const = default;
};

struct IndexedPng {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;  // one palette index per pixel, row by row
  std::vector<Rgb8> Colours;    // the PNG's palette, 1..256 entries
  std::vector<uint8_t> Alpha;   // written as tRNS: the opacity of the first colours; empty: opaque
  std::vector<std::pair<std::string, std::string>> Texts;  // tEXt chunks: keyword, text
};

// An 8-bit indexed PNG; the texts go before the image data.
Bytes EncodePng(const IndexedPng& image);

// Reads an indexed PNG of any bit depth into one byte per pixel. Other colour
// types are refused: their pixels are not palette indices.
bool DecodePng(const Bytes& bytes, IndexedPng& image, std::string& error);
