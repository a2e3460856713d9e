// The screen as an indexed PNG: 320 x 200 palette indices with the 256
// colours in force, each 6-bit component widened to 8 bits.
#pragma once

#include <cstdio>
#include <string>

#include "platform/pc/pc.h"

// Writes the picture to path, replacing a file of that name whole or not at
// all (platform/files/output_file.h). False when the file cannot be written, with
// the system's reason in *reason when given.
bool WriteIndexedPng(const std::string& path, const Page& pixels, const ColourTable& colours,
                     std::string* reason = nullptr);

// Writes the picture to an open file, which stays open.
bool WriteIndexedPng(std::FILE* file, const Page& pixels, const ColourTable& colours);

// A 6-bit DAC intensity as an 8-bit one: 0 stays 0 and 63 becomes 255.
constexpr uint8_t WidenColour(uint8_t v) {
  return static_cast<uint8_t>((v << 2) | (v >> 4));
}
