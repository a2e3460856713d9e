/*
 * Converts pictures between the .ep form and PNG, carrying the ten header bytes along as hex text.
 * Both PngToEp overloads begin with StartPicture, which resets the picture and sets its size and
 * header, and then fill in the pixels. One overload copies the indices as they stand, the other
 * looks each pixel's colour up through PaletteIndex. A false return comes with a message in error,
 * and the picture may then be partly filled.
 */
#include "tools/epconv/ep_png.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// Writes two lower-case digits a byte, high half first, so a byte 0x3C becomes "3c"; HeaderOf
// reads the same order back.
std::string HexOf(const EpHeader& header) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : header) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Wants exactly two digits a byte, in either case. The bytes are stored as they are read, so a bad
// digit in the middle leaves the earlier ones already changed.
bool HeaderOf(const std::string& text, EpHeader& header) {
  if (text.size() != 2 * EpHeaderSize) return false;
  for (int i = 0; i < EpHeaderSize; ++i) {
    const int hi = HexDigit(text[2 * i]);
    const int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    header[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

// The picture's size and header from the PNG's size and texts.
bool StartPicture(int width, int height,
                  const std::vector<std::pair<std::string, std::string>>& texts, EpPicture& picture,
                  std::string& error) {
  if (width < 1 || height < 1 || width > 65536 || height > 65536) {
    error = "an .ep picture is 1 to 65536 pixels wide and high";
    return false;
  }
  // Starting afresh drops whatever the caller's picture held and leaves the default header in
  // place for a PNG without the text.
  picture = EpPicture{};
  picture.Width = width;
  picture.Height = height;
  // Should the keyword occur more than once, each text must be well formed and the last one stays.
  for (const auto& [key, text] : texts) {
    if (key != EpHeaderKeyword) continue;
    if (!HeaderOf(text, picture.Header)) {
      error = std::string("the text \"") + EpHeaderKeyword + "\" must be " +
              std::to_string(2 * EpHeaderSize) + " hex digits, it is \"" + text + "\"";
      return false;
    }
  }
  return true;
}

// A colour as the VGA keeps it: the top six bits of each component, in 18 bits.
uint32_t Key6(const Rgba8& c) {
  // For example 255, 128, 4 becomes 63, 32, 1 and the key 63 * 4096 + 32 * 64 + 1 = 260097. Alpha
  // plays no part in it.
  return static_cast<uint32_t>(c.R >> 2) << 12 | static_cast<uint32_t>(c.G >> 2) << 6 |
         static_cast<uint32_t>(c.B >> 2);
}

// Matches the key of an 8-bit colour only while each component is at most 63; a larger one would
// run into its neighbour's bits.
uint32_t Key6(const Rgb6& c) {
  return static_cast<uint32_t>(c.R) << 12 | static_cast<uint32_t>(c.G) << 6 | c.B;
}

// The game's palette for looking colours up: each colour with the lowest index
// that has it, sorted by colour.
class PaletteIndex {
 public:
  // Keeps a pointer to the palette, which must therefore outlive this object.
  explicit PaletteIndex(const Palette& palette) : palette_(&palette) {
    for (int i = 0; i < 256; ++i)
      entries_[i] = {Key6(palette.Colours[i]), static_cast<uint8_t>(i)};
    // The entries go in by rising index and a stable sort keeps that order among equal keys, so
    // the lower bound in Find lands on the lowest index of a colour.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
  }

  // The index for colour c at a pixel whose PNG index is own (-1: none).
  bool Find(const Rgba8& c, int own, uint8_t& index) const {
    // Comes before the lookup, so a transparent pixel passes even when the palette lacks its
    // colour.
    if (c.A == 0) {
      index = 0;
      return true;
    }
    const uint32_t key = Key6(c);
    // Keeps duplicates apart: if entries 3 and 40 share a colour, a pixel with index 40 stays 40,
    // where the search below would make it 3.
    if (own >= 0 && own < 256 && Key6(palette_->Colours[own]) == key) {
      index = static_cast<uint8_t>(own);
      return true;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry& e, uint32_t k) { return e.Key < k; });
    // The lower bound may also stop at the next larger key, so the key itself has to be compared.
    if (it == entries_.end() || it->Key != key) return false;
    index = it->Index;
    return true;
  }

 private:
  struct Entry {
    uint32_t Key;
    uint8_t Index;
  };
  const Palette* palette_;
  std::array<Entry, 256> entries_{};
};

std::string MissingColour(const Rgba8& c, int x, int y) {
  char text[160];
  std::snprintf(text, sizeof text,
                "the colour #%02X%02X%02X (6-bit %d, %d, %d) at pixel (%d, %d) is not in the "
                "palette",
                c.R, c.G, c.B, c.R >> 2, c.G >> 2, c.B >> 2, x, y);
  return text;
}

}  // namespace

IndexedPng EpToPng(const EpPicture& picture, const Palette& palette) {
  IndexedPng image;
  image.Width = picture.Width;
  image.Height = picture.Height;
  image.Pixels = picture.Pixels;
  for (const Rgb6& c : palette.Colours) {
    // Pushed in index order, so that each pixel index still names its own colour in the PNG.
    image.Colours.push_back({Expand6To8(c.R), Expand6To8(c.G), Expand6To8(c.B)});
  }
  image.Texts.emplace_back(EpHeaderKeyword, HexOf(picture.Header));
  return image;
}

bool PngToEp(const IndexedPng& image, EpPicture& picture, std::string& error) {
  if (!StartPicture(image.Width, image.Height, image.Texts, picture, error)) return false;
  picture.Pixels = image.Pixels;
  return true;
}

bool PngToEp(const PngImage& image, const Palette& palette, EpPicture& picture,
             std::string& error) {
  if (!StartPicture(image.Width, image.Height, image.Texts, picture, error)) return false;
  const PaletteIndex lookup(palette);
  // Widened before multiplying: 65536 by 65536 pixels would overflow an int.
  const size_t count = static_cast<size_t>(image.Width) * image.Height;
  picture.Pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    // Pixels run row by row: at width 320, i = 645 is x = 5, y = 2.
    const int x = static_cast<int>(i % static_cast<size_t>(image.Width));
    const int y = static_cast<int>(i / static_cast<size_t>(image.Width));
    Rgba8 colour;
    int own = -1;
    if (image.Indexed) {
      own = image.Indices[i];
      // A PNG's palette may hold fewer than 256 colours, so the index is checked before it is used
      // below.
      if (static_cast<size_t>(own) >= image.Palette.size()) {
        error = "the pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") has index " +
                std::to_string(own) + ", beyond the PNG's palette of " +
                std::to_string(image.Palette.size()) + " colours";
        return false;
      }
      colour = image.Palette[own];
    } else {
      colour = image.Colours[i];
    }
    // Stops at the first pixel without a match, so the message names the topmost one, and the
    // leftmost in its row.
    if (!lookup.Find(colour, own, picture.Pixels[i])) {
      error = MissingColour(colour, x, y);
      return false;
    }
  }
  return true;
}

bool ConvertPngToEp(const Bytes& png, const Palette* palette, EpPicture& picture,
                    std::string& error) {
  if (palette) {
    PngImage image;
    return DecodeAnyPng(png, image, error) && PngToEp(image, *palette, picture, error);
  }
  IndexedPng image;
  return DecodePng(png, image, error) && PngToEp(image, picture, error);
}
