/*
 * Turns a picture into the bytes of an .ep file and back. The two functions mirror each other: the
 * file stores the largest column and row, one less than the width and height, so each side
 * converts.
 */
#include "tools/common/ep_file.h"

#include <algorithm>

Bytes EncodeEp(const EpPicture& picture) {
  Bytes out(picture.Header.begin(), picture.Header.end());
  // A width of 320 is stored as 319 = 0x013F, written as the bytes 3F 01.
  const int maxX = picture.Width - 1;
  const int maxY = picture.Height - 1;
  out.push_back(static_cast<uint8_t>(maxX & 0xFF));
  out.push_back(static_cast<uint8_t>(maxX >> 8));
  out.push_back(static_cast<uint8_t>(maxY & 0xFF));
  out.push_back(static_cast<uint8_t>(maxY >> 8));
  out.insert(out.end(), picture.Pixels.begin(), picture.Pixels.end());
  return out;
}

bool DecodeEp(const Bytes& bytes, EpPicture& picture, std::string& error) {
  if (bytes.size() < EpPixelOffset) {
    error = "an .ep file needs 14 header bytes, this one has " + std::to_string(bytes.size());
    return false;
  }
  const int maxX = bytes[10] | (bytes[11] << 8);
  const int maxY = bytes[12] | (bytes[13] << 8);
  // Widened before multiplying: the largest sizes give 65536 * 65536, which a 32-bit int cannot
  // hold.
  const size_t pixels = static_cast<size_t>(maxX + 1) * static_cast<size_t>(maxY + 1);
  const size_t have = bytes.size() - EpPixelOffset;
  if (have != pixels) {
    error = "the header announces " + std::to_string(maxX + 1) + " x " + std::to_string(maxY + 1) +
            " = " + std::to_string(pixels) + " pixels, the file holds " + std::to_string(have);
    return false;
  }
  // Nothing in picture changes until the sizes have been checked.
  std::copy_n(bytes.begin(), EpHeaderSize, picture.Header.begin());
  picture.Width = maxX + 1;
  picture.Height = maxY + 1;
  picture.Pixels.assign(bytes.begin() + EpPixelOffset, bytes.end());
  return true;
}
