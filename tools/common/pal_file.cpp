/*
 * Converts a palette to and from its file image, header first and then three bytes a colour. Only
 * decoding checks the range of the components; encoding writes them as they stand.
 */
#include "tools/common/pal_file.h"

#include <algorithm>

Bytes EncodePalette(const Palette& palette) {
  Bytes out(palette.Header.begin(), palette.Header.end());
  for (const Rgb6& c : palette.Colours) {
    out.push_back(c.R);
    out.push_back(c.G);
    out.push_back(c.B);
  }
  return out;
}

bool DecodePalette(const Bytes& bytes, Palette& palette, std::string& error) {
  if (bytes.size() != PalFileSize) {
    error = "a palette file has 828 bytes, this one has " + std::to_string(bytes.size());
    return false;
  }
  std::copy_n(bytes.begin(), PalHeaderSize, palette.Header.begin());
  for (int i = 0; i < 256; ++i) {
    // Colour 255 starts at 60 + 765 = 825, so its blue is byte 827, the last one.
    const uint8_t* p = &bytes[PalHeaderSize + 3 * i];
    if (p[0] > 63 || p[1] > 63 || p[2] > 63) {
      error = "colour " + std::to_string(i) + " has a component above 63";
      return false;
    }
    palette.Colours[i] = {p[0], p[1], p[2]};
  }
  return true;
}
