// Animated GIFs read back with giflib's own reader and played as a viewer
// plays them: each picture drawn over the last, transparent pixels left as
// they were.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/pc/pc.h"

namespace gif {

using Colours = std::array<uint8_t, 768>;  // 256 x (red, green, blue), 8 bits each

struct Shown {
  Page Pixels{};      // the palette indices on show after the picture
  Colours Palette{};  // the picture's colours: its own table, or the global one
  bool OwnTable = false;
  uint16_t Delay = 0;  // hundredths of a second
};

struct Animation {
  int Width = 0;
  int Height = 0;
  bool Loops = false;  // a NETSCAPE2.0 block with loop count 0
  std::vector<Shown> Pictures;
};

// Throws with giflib's message when the file cannot be read or is not a
// 320 x 200 animation of 256-colour pictures.
Animation Read(const std::filesystem::path& path);

// The colours of a page as the PNG and GIF writers store them: each 6-bit
// component widened to 8 bits.
Colours Widened(const ColourTable& dac);

}  // namespace gif
