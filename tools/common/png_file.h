// PNG images, for looking at and editing the game's pictures with ordinary
// tools: indexed (palette) PNGs both ways, and any other PNG for reading.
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

struct Rgba8 {
  uint8_t R = 0, G = 0, B = 0, A = 255;
  bool operator==(const Rgba8&) const = default;
};

// The largest PNG the readers take: far beyond any picture the game can hold,
// and small enough that a file announcing a huge image is refused before its
// pixels are given memory.
constexpr int64_t MaxPngPixels = int64_t{1} << 24;  // 16,777,216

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

// Any PNG as read: an indexed one keeps its indices and its palette (with the
// alpha of its tRNS chunk); any other colour type, grey or RGB, with or without
// alpha, of any bit depth, comes as one 8-bit RGBA colour per pixel.
struct PngImage {
  int Width = 0;
  int Height = 0;
  bool Indexed = false;
  std::vector<uint8_t> Indices;  // Indexed: one palette index per pixel, row by row
  std::vector<Rgba8> Palette;    // Indexed: the PNG's palette, 1..256 entries
  std::vector<Rgba8> Colours;    // otherwise: one colour per pixel, row by row
  std::vector<std::pair<std::string, std::string>> Texts;  // tEXt chunks: keyword, text
};

// Reads a PNG of any colour type and bit depth (not interlaced, at most
// MaxPngPixels pixels).
bool DecodeAnyPng(const Bytes& bytes, PngImage& image, std::string& error);

// Reads an indexed PNG of any bit depth into one byte per pixel. Other colour
// types are refused: their pixels are not palette indices.
bool DecodePng(const Bytes& bytes, IndexedPng& image, std::string& error);
