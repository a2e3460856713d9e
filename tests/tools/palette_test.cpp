#include "tools/datagen/palette.h"

#include <gtest/gtest.h>

#include "tools/common/pal_file.h"
#include "tools/tool_test_support.h"

namespace {

int Lum(const Palette& p, int index) {
  return Luminance(p.Colours[index & 255]);
}

}  // namespace

TEST(Palette, EveryRampRunsFromDarkToBright) {
  const Palette p = BuiltPalette();
  // All 25 full ramps, the ones the game darkens (markers fade c .. c - 9,
  // brackets use c - 3 and c - 6, trails c - 2 and c - 4) among them.
  for (int top = 10; top <= 250; top += 10) {
    for (int c = top; c > top - 9; --c) {
      EXPECT_GT(Lum(p, c), Lum(p, c - 1)) << "colour " << c << " against " << c - 1;
    }
  }
}

TEST(Palette, NamedColoursAreBrightOnBlack) {
  const Palette p = BuiltPalette();
  // A quarter of full white at least; star 1 and the map's rectangle are greys.
  const int legible = 63'000 / 4;
  const int named[] = {5, 6, 8, 19, 20, 25, 26, 29, 30, 40, 50, 70, 80, 90, 100, 160, 170, 180};
  for (int c : named)
    EXPECT_GE(Lum(p, c), legible) << "colour " << c;
  // The darker shades the game draws beside them (the brackets' c - 3 and
  // c - 6, the trails' c - 2 and c - 4) must still stand out from black.
  const int shades[] = {14,  17,  24,  27,  64,  67,  26,  28,  86, 88,
                        154, 156, 158, 164, 166, 168, 174, 176, 178};
  for (int c : shades)
    EXPECT_GE(Lum(p, c), Lum(p, 1) / 2) << "shade " << c;
  EXPECT_EQ(p.Colours[0], (Rgb6{0, 0, 0}));
}

TEST(Palette, StarsAreGreysThatBrightenWithTheirNumber) {
  const Palette p = BuiltPalette();
  for (int star = 1; star <= 8; ++star) {
    const Rgb6 c = p.Colours[star];
    EXPECT_TRUE(c.R == c.G && c.G == c.B) << "star colour " << star;
    if (star > 1) {
      EXPECT_GT(Lum(p, star), Lum(p, star - 1)) << "star colour " << star;
    }
  }
  EXPECT_GT(Lum(p, 1), 63'000 / 6) << "the slowest stars must still show";
}

TEST(Palette, SidesAndWeaponsAreTheirHues) {
  const Palette p = BuiltPalette();
  const Rgb6 red = p.Colours[20], green = p.Colours[30], blue = p.Colours[90];
  EXPECT_GT(red.R, 2 * red.G);
  EXPECT_GT(red.R, 2 * red.B);
  EXPECT_GT(green.G, 2 * green.R);
  EXPECT_GT(green.G, 2 * green.B);
  EXPECT_GT(blue.B, blue.R);
  EXPECT_GT(blue.B, blue.G);
  const Rgb6 yellow = p.Colours[70];
  EXPECT_GT(yellow.R, 3 * yellow.B);
  EXPECT_GT(yellow.G, 3 * yellow.B);
}

TEST(Palette, FileIsTheGeneratedPaletteAndDecodesStrictly) {
  const Bytes bytes = ReadOrFail(BuiltData() / "game2.pal");
  EXPECT_EQ(bytes, EncodePalette(MakePalette()));
  ASSERT_EQ(bytes.size(), 828u);

  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes shortFile(bytes.begin(), bytes.end() - 1);
  Bytes longFile = bytes;
  longFile.push_back(0);
  Bytes tooBright = bytes;
  tooBright[60 + 3 * 255 + 2] = 64;
  const Case bad[] = {{"827 bytes", shortFile}, {"829 bytes", longFile}, {"64", tooBright}};
  for (const Case& c : bad) {
    Palette palette;
    std::string error;
    EXPECT_FALSE(DecodePalette(c.bytes, palette, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}
