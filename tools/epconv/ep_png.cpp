#include "tools/epconv/ep_png.h"

namespace {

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

}  // namespace

IndexedPng EpToPng(const EpPicture& picture, const Palette& palette) {
  IndexedPng image;
  image.Width = picture.Width;
  image.Height = picture.Height;
  image.Pixels = picture.Pixels;
  for (const Rgb6& c : palette.Colours) {
    image.Colours.push_back({Expand6To8(c.R), Expand6To8(c.G), Expand6To8(c.B)});
  }
  image.Texts.emplace_back(EpHeaderKeyword, HexOf(picture.Header));
  return image;
}

bool PngToEp(const IndexedPng& image, EpPicture& picture, std::string& error) {
  if (image.Width < 1 || image.Height < 1 || image.Width > 65536 || image.Height > 65536) {
    error = "an .ep picture is 1 to 65536 pixels wide and high";
    return false;
  }
  picture = EpPicture{};
  picture.Width = image.Width;
  picture.Height = image.Height;
  picture.Pixels = image.Pixels;
  for (const auto& [key, text] : image.Texts) {
    if (key != EpHeaderKeyword) continue;
    if (!HeaderOf(text, picture.Header)) {
      error = std::string("the text \"") + EpHeaderKeyword + "\" must be " +
              std::to_string(2 * EpHeaderSize) + " hex digits, it is \"" + text + "\"";
      return false;
    }
  }
  return true;
}
