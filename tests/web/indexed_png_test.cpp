/*
 * Encodes a screen and a colour table of known contents with IndexedPngBytes and reads the PNG
 * back through the tools' DecodePng, so that size, pixels and widened colours are checked through
 * a separate reader.
 */
#include "platform/web/indexed_png.h"

#include <gtest/gtest.h>

#include "platform/files/png_writer.h"
#include "tools/common/png_file.h"

namespace {

TEST(IndexedPng, TheBytesDecodeToTheScreenAndTheColoursInForce) {
  Page screen;
  // 7 is odd, so any 256 neighbours in a row take all 256 byte values and every palette index gets
  // used.
  for (size_t i = 0; i < screen.size(); ++i)
    screen[i] = static_cast<uint8_t>(i * 7 + i / 320);
  ColourTable colours;
  for (size_t i = 0; i < colours.size(); ++i)
    colours[i] = static_cast<uint8_t>(i % 64);
  // Entry 5 is the blue of colour 1 (1 * 3 + 2).
  colours[5] = 0xFF;  // only the DAC's six bits count

  std::vector<uint8_t> bytes = IndexedPngBytes(screen, colours);
  IndexedPng png;
  std::string error;
  ASSERT_TRUE(DecodePng(Bytes(bytes.begin(), bytes.end()), png, error)) << error;
  EXPECT_EQ(png.Width, 320);
  EXPECT_EQ(png.Height, 200);
  EXPECT_EQ(png.Pixels, std::vector<uint8_t>(screen.begin(), screen.end()));
  ASSERT_EQ(png.Colours.size(), 256u);
  for (size_t i = 0; i < 256; ++i) {
    Rgb8 expected{WidenColour(colours[i * 3] & 0x3F), WidenColour(colours[i * 3 + 1] & 0x3F),
                  WidenColour(colours[i * 3 + 2] & 0x3F)};
    EXPECT_EQ(png.Colours[i], expected) << i;
  }
  EXPECT_EQ(png.Colours[1].B, 255);  // 63 widened
}

}  // namespace
