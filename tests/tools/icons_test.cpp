/*
 * Checks the program icons, which are drawn from the ships' art: how MakeIcon scales and places a
 * ship in its square, which ship IconKindFor picks for a size, and that WriteIcons puts the same
 * pixels into a theme's folders. Drawn finds the edges of the art in a ship and in an icon alike,
 * so that the two can be compared pixel by pixel.
 */
#include "tools/datagen/icons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tool_test_support.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/ships.h"

namespace {

// Starts inside out, so that the first drawn pixel sets all four sides. With nothing drawn, Right
// stays at -1, which the test below catches for the ship. Right and Bottom are inclusive, hence
// the + 1.
struct Box {
  int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
};

// The smallest box round the pixels that are not colour 0.
template <typename At>
Box Drawn(int width, int height, At at) {
  Box b;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (at(x, y) == 0) continue;
      b.Left = std::min(b.Left, x);
      b.Right = std::max(b.Right, x);
      b.Top = std::min(b.Top, y);
      b.Bottom = std::max(b.Bottom, y);
    }
  }
  return b;
}

TEST(Icons, EverySizeShowsTheShipCentredOnATransparentGround) {
  const Palette palette = MakePalette();
  for (int size : IconSizes()) {
    const EpPicture ship = MakeShip(IconKindFor(size));
    const Box art = Drawn(ship.Width, ship.Height, [&](int x, int y) { return ship.At(x, y); });
    ASSERT_GT(art.Right, 0);
    const IndexedPng icon = MakeIcon(size);
    ASSERT_EQ(icon.Width, size);
    ASSERT_EQ(icon.Height, size);
    ASSERT_EQ(icon.Colours.size(), 256u);
    EXPECT_EQ(icon.Colours[30],
              (Rgb8{Expand6To8(palette.Colours[30].R), Expand6To8(palette.Colours[30].G),
                    Expand6To8(palette.Colours[30].B)}));
    EXPECT_EQ(icon.Alpha, std::vector<uint8_t>{0}) << "colour 0 is transparent";
    auto at = [&](int x, int y) { return icon.Pixels[static_cast<size_t>(y) * size + x]; };
    const Box drawn = Drawn(size, size, at);
    // Inside a margin, centred to a pixel.
    EXPECT_GE(drawn.Left, 1) << size;
    EXPECT_GE(drawn.Top, 1) << size;
    // The two margins may differ by one: in 32 pixels, Left 3 and Right 27 leave 3 and 31 - 27 =
    // 4.
    EXPECT_LE(std::abs(drawn.Left - (size - 1 - drawn.Right)), 1) << size;
    EXPECT_LE(std::abs(drawn.Top - (size - 1 - drawn.Bottom)), 1) << size;
    // Filling the square: the ship's longer side over four fifths of it.
    EXPECT_GE(5 * std::max(drawn.Width(), drawn.Height()), 4 * size) << size;
    // Where the ship fits by whole pixels, each of its pixels is a square block.
    const int scale = drawn.Width() / art.Width();
    // Where the width is less than the ship's or no whole multiple of it, there are no square
    // blocks to compare. At scale 3, icon column 7 shows ship column 7 / 3 = 2.
    if (scale < 1 || drawn.Width() != art.Width() * scale) continue;
    EXPECT_EQ(drawn.Height(), art.Height() * scale) << size;
    for (int y = 0; y < drawn.Height(); ++y) {
      for (int x = 0; x < drawn.Width(); ++x) {
        ASSERT_EQ(at(drawn.Left + x, drawn.Top + y),
                  ship.At(art.Left + x / scale, art.Top + y / scale))
            << size << ": " << x << ", " << y;
      }
    }
  }
  EXPECT_EQ(MakeIcon(256).Pixels, MakeIcon(256).Pixels);
}

TEST(Icons, EachSizeTakesTheShipArtThatFillsItBest) {
  auto longest = [](int kind) {
    const EpPicture p = MakeShip(kind);
    return std::max(p.Width, p.Height);
  };
  for (int size : IconSizes()) {
    const int room = size - std::max(1, size / 16);
    const int chosen = IconKindFor(size);
    // The largest whole multiple of the ship that fits: at size 48 the room is 48 - 3 = 45, and a
    // ship 21 long fills 45 / 21 * 21 = 42. One longer than the room gives 0.
    const int filled = room / longest(chosen) * longest(chosen);
    EXPECT_GE(5 * filled, 4 * room) << size << ": kind " << chosen << " leaves a wide margin";
    // IconKind only has to pass the four-fifths bar above; a different choice must fill at least
    // as much as every other kind.
    if (chosen == IconKind) continue;
    for (int kind = 1; kind <= ShipKinds; ++kind)
      EXPECT_LE(room / longest(kind) * longest(kind), filled) << size << ": kind " << kind;
  }
  // 48 pixels: a larger ship than the 32 pixels' at its own size, not that one
  // in a wide margin.
  EXPECT_GT(longest(IconKindFor(48)), longest(IconKindFor(32)));
  EXPECT_EQ(IconKindFor(32), IconKind);
  EXPECT_EQ(IconKindFor(256), IconKind);
}

TEST(Icons, WrittenIntoTheThemesFolders) {
  const std::filesystem::path dir = FreshDir();
  std::string error;
  ASSERT_TRUE(WriteIcons(dir, "game", error)) << error;
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string edge = std::to_string(size);
    const Bytes png = ReadOrFail(dir / (edge + "x" + edge) / "apps" / "game.png");
    IndexedPng image;
    ASSERT_TRUE(DecodePng(png, image, error)) << error;
    EXPECT_EQ(image.Pixels, MakeIcon(size).Pixels);
    const std::string text(png.begin(), png.end());
    // The pixels compared above are indices and say nothing of transparency, so the chunk's name
    // is looked for in the bytes.
    EXPECT_NE(text.find("tRNS"), std::string::npos) << "the transparency is in the file";
  }
}

}  // namespace
