/*
 * Writes the screen as a PNG: the signature, then the chunks IHDR, PLTE, IDAT and IEND, each
 * framed by Chunk with its length and CRC. The rows pass through StoredZlib, which wraps them
 * without compressing. With the fixed size they come to 200 * 321 = 64200 bytes, which fit one
 * stored block.
 */
#include "platform/web/indexed_png.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/files/png_writer.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// The CRC that PNG uses, a byte at a time from a table built at the first call. The inversions at
// both ends let an earlier result be passed as crc to carry on.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i)
    crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and the data but not the length, so start is taken after the length is
  // written.
  size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// The zlib stream of the filtered rows (each a filter byte 0 and its
// indices) in stored deflate blocks of at most 65,535 bytes.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  // The two bytes read as 0x7801 = 30721, a multiple of 31 as zlib requires.
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t done = 0;
  // The body runs at least once, since even empty input needs a last block.
  do {
    size_t n = std::min<size_t>(raw.size() - done, 65535);
    bool last = done + n == raw.size();
    z.push_back(last ? 1 : 0);
    // The length, low byte first, then its complement: 64200 is 0xFAC8 and goes out as C8 FA 37
    // 05.
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(done),
             raw.begin() + static_cast<ptrdiff_t>(done + n));
    done += n;
  } while (done < raw.size());
  // Adler-32 of the bytes before wrapping, stored high byte first, unlike the block lengths.
  uint32_t a = 1;
  uint32_t b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(z, (b << 16) | a);
  return z;
}

}  // namespace

std::vector<uint8_t> IndexedPngBytes(const Page& pixels, const ColourTable& colours) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, kWidth);
  PutBig32(header, kHeight);
  header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, a palette, no interlace
  Chunk(out, "IHDR", header);

  std::vector<uint8_t> palette(768);
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = WidenColour(colours[i] & 0x3F);
  Chunk(out, "PLTE", palette);

  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(kHeight) * (kWidth + 1));
  for (int y = 0; y < kHeight; ++y) {
    raw.push_back(0);
    auto row = pixels.begin() + y * kWidth;
    raw.insert(raw.end(), row, row + kWidth);
  }
  Chunk(out, "IDAT", StoredZlib(raw));
  Chunk(out, "IEND", {});
  return out;
}
