// The converter's PNG reading (kestrom-epconv to-ep), without the palette and
// with it: a PNG either becomes a picture of its own size or is refused with
// a message.
#include "tools/epconv/ep_png.h"

namespace {

// A palette with black at 0, pure primaries and greys, and one duplicate colour.
Palette FuzzPalette() {
  Palette p;
  for (int i = 0; i < 256; ++i) {
    p.Colours[i] = {static_cast<uint8_t>(i % 64), static_cast<uint8_t>((i * 5) % 64),
                    static_cast<uint8_t>((i * 11) % 64)};
  }
  p.Colours[1] = {63, 0, 0};
  p.Colours[2] = {0, 63, 0};
  p.Colours[3] = {0, 0, 63};
  p.Colours[4] = {63, 63, 63};
  p.Colours[200] = p.Colours[4];
  return p;
}

void Check(const Bytes& png, const Palette* palette) {
  EpPicture picture;
  std::string error;
  if (!ConvertPngToEp(png, palette, picture, error)) {
    if (error.empty()) __builtin_trap();
    return;
  }
  if (picture.Width < 1 || picture.Height < 1 ||
      picture.Pixels.size() != static_cast<size_t>(picture.Width) * picture.Height)
    __builtin_trap();
  EpPicture back;
  if (!DecodeEp(EncodeEp(picture), back, error) || back.Pixels != picture.Pixels) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Palette palette = FuzzPalette();
  const Bytes png(data, data + size);
  Check(png, nullptr);
  Check(png, &palette);
  return 0;
}
