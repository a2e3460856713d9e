/*
 * Checks the window icon's RGBA bytes pixel by pixel against the indexed icon MakeIcon draws at
 * the same size.
 */
#include "platform/desktop/window_icon.h"

#include <gtest/gtest.h>

#include "tools/datagen/icons.h"

namespace {

TEST(WindowIcon, IsTheMenusIconWithAClearGround) {
  const std::vector<uint8_t> rgba = WindowIconRgba();
  const IndexedPng icon = MakeIcon(WindowIconSize);
  ASSERT_EQ(rgba.size(), static_cast<size_t>(WindowIconSize * WindowIconSize * 4));
  int opaque = 0;
  for (size_t i = 0; i < icon.Pixels.size(); ++i) {
    const uint8_t index = icon.Pixels[i];
    const uint8_t* px = &rgba[i * 4];
    // Index 0 is the clear ground: only its alpha is checked, not its colour.
    if (index == 0) {
      ASSERT_EQ(px[3], 0) << i;
      continue;
    }
    ++opaque;
    const Rgb8& c = icon.Colours[index];
    ASSERT_EQ((std::vector<uint8_t>{px[0], px[1], px[2], px[3]}),
              (std::vector<uint8_t>{c.R, c.G, c.B, 255}))
        << i;
  }
  // Without this, an entirely clear icon would pass the loop.
  EXPECT_GT(opaque, WindowIconSize * WindowIconSize / 4) << "the ship fills the icon";
}

}  // namespace
