#include <gtest/gtest.h>
#include <png.h>

#include "tools/datagen/data_set.h"
#include "tools/epconv/ep_png.h"
#include "tools/tool_test_support.h"

namespace {

// An .ep file taken to PNG bytes and back.
Bytes RoundTrip(const Bytes& ep, const Palette& palette) {
  EpPicture picture;
  std::string error;
  EXPECT_TRUE(DecodeEp(ep, picture, error)) << error;
  const Bytes png = EncodePng(EpToPng(picture, palette));
  IndexedPng image;
  EXPECT_TRUE(DecodePng(png, image, error)) << error;
  EpPicture back;
  EXPECT_TRUE(PngToEp(image, back, error)) << error;
  return EncodeEp(back);
}

// A 3 x 2 picture with a header of every kind of byte and the extreme colours.
Bytes TinyEp() {
  return {0x00, 0xFF, 0x7F, 0x80, 'e', 'p', 0x0D, 0x0A, 0x1A, 0x01,  // header
          2,    0,    1,    0,                                       // MaxX 2, MaxY 1
          0,    255,  1,    30,   20,  170};
}

const std::string Epconv = KESTROM_EPCONV_PATH;

}  // namespace

TEST(Epconv, EveryGeneratedPictureComesBackByteForByte) {
  const Palette palette = BuiltPalette();
  int pictures = 0;
  for (const DataFile& file : MakeDataSet()) {
    if (!file.Path.ends_with(".ep")) continue;
    ++pictures;
    EXPECT_TRUE(RoundTrip(file.Content, palette) == file.Content) << file.Path;
  }
  EXPECT_EQ(pictures, 29) << "15 ships, 13 explosion frames and the background";
  EXPECT_TRUE(RoundTrip(TinyEp(), palette) == TinyEp());
}

TEST(Epconv, PngHoldsThePixelsAndTheGamesColours) {
  const Palette palette = BuiltPalette();
  EpPicture picture;
  std::string error;
  ASSERT_TRUE(DecodeEp(TinyEp(), picture, error)) << error;
  IndexedPng image;
  ASSERT_TRUE(DecodePng(EncodePng(EpToPng(picture, palette)), image, error)) << error;
  EXPECT_EQ(image.Width, 3);
  EXPECT_EQ(image.Height, 2);
  EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{0, 255, 1, 30, 20, 170}));
  ASSERT_EQ(image.Colours.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    const Rgb6 c = palette.Colours[i];
    EXPECT_EQ(image.Colours[i], (Rgb8{Expand6To8(c.R), Expand6To8(c.G), Expand6To8(c.B)})) << i;
  }
  // Six bits widen to eight with the top bits repeated below: black stays
  // black and the brightest step is full.
  const std::pair<uint8_t, uint8_t> widened[] = {{0, 0},    {1, 4},    {16, 65},
                                                 {32, 130}, {62, 251}, {63, 255}};
  for (const auto& [six, eight] : widened)
    EXPECT_EQ(Expand6To8(six), eight) << int(six);
}

TEST(Epconv, PngHeaderTextIsOptionalButMustBeWellFormed) {
  IndexedPng image;
  image.Width = 1;
  image.Height = 1;
  image.Pixels = {7};
  image.Colours.resize(256);
  EpPicture picture;
  std::string error;
  ASSERT_TRUE(PngToEp(image, picture, error)) << error;
  EXPECT_EQ(picture.Header, KestromEpHeader) << "a new drawing gets our own header";

  for (const char* text :
       {"00112233445566778899aa", "0011223344556677889", "00112233445566778g99"}) {
    image.Texts = {{EpHeaderKeyword, text}};
    EXPECT_FALSE(PngToEp(image, picture, error)) << text;
    EXPECT_NE(error.find(EpHeaderKeyword), std::string::npos) << error;
  }
}

TEST(Epconv, ReaderRefusesFilesThatDoNotMatchTheirSizes) {
  const Bytes tiny = TinyEp();
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case bad[] = {
      {"empty", {}},
      {"header cut short", Bytes(tiny.begin(), tiny.begin() + 13)},
      {"one pixel missing", Bytes(tiny.begin(), tiny.end() - 1)},
      {"one byte too many",
       [&] {
         Bytes b = tiny;
         b.push_back(0);
         return b;
       }()},
  };
  for (const Case& c : bad) {
    EpPicture picture;
    std::string error;
    EXPECT_FALSE(DecodeEp(c.bytes, picture, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(Epconv, CommandLineConvertsBothWays) {
  const std::filesystem::path dir = FreshDir();
  const std::filesystem::path pal = BuiltData() / "game2.pal";
  std::string errorText;
  for (const char* name : {"ship10.ep", "iboom4k.ep", "bgpic.ep"}) {
    const std::filesystem::path ep = BuiltData() / "ep" / name;
    const std::filesystem::path png = dir / (std::string(name) + ".png");
    const std::filesystem::path back = dir / name;
    ASSERT_EQ(RunTool(Epconv + " to-png " + Quoted(ep) + " " + Quoted(pal) + " " + Quoted(png),
                      errorText),
              0)
        << errorText;
    ASSERT_EQ(RunTool(Epconv + " to-ep " + Quoted(png) + " " + Quoted(back), errorText), 0)
        << errorText;
    EXPECT_TRUE(ReadOrFail(back) == ReadOrFail(ep)) << name;
  }
}

TEST(Epconv, CommandLineReportsBadInput) {
  const std::filesystem::path dir = FreshDir();
  const std::filesystem::path pal = BuiltData() / "game2.pal";
  const std::filesystem::path ship = BuiltData() / "ep" / "ship01.ep";
  std::string error;

  Bytes cut = ReadOrFail(ship);
  cut.pop_back();
  ASSERT_TRUE(WriteBytes(dir / "cut.ep", cut, error)) << error;
  ASSERT_TRUE(WriteBytes(dir / "short.pal", Bytes(827, 0), error)) << error;
  ASSERT_TRUE(
      WriteBytes(dir / "junk.png", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}, error));
  // A true-colour PNG: its pixels are colours, not palette indices.
  png_image rgb{};
  rgb.version = PNG_IMAGE_VERSION;
  rgb.width = 2;
  rgb.height = 2;
  rgb.format = PNG_FORMAT_RGB;
  const uint8_t rgbPixels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  ASSERT_TRUE(png_image_write_to_file(&rgb, (dir / "rgb.png").c_str(), 0, rgbPixels, 0, nullptr));

  struct Case {
    std::string args;
    int exitCode;
    std::string mentions;  // a part of the message
  };
  const std::string out = Quoted(dir / "out");
  const Case cases[] = {
      {"", 2, "usage"},
      {"to-png " + Quoted(ship), 2, "usage"},
      {"to-gif " + Quoted(ship) + " " + out, 2, "usage"},
      {"to-png " + Quoted(dir / "missing.ep") + " " + Quoted(pal) + " " + out, 1, "missing.ep"},
      {"to-png " + Quoted(dir / "cut.ep") + " " + Quoted(pal) + " " + out, 1, "pixels"},
      {"to-png " + Quoted(ship) + " " + Quoted(dir / "short.pal") + " " + out, 1, "828"},
      {"to-png " + Quoted(ship) + " " + Quoted(pal) + " " + Quoted(dir / "no" / "such.png"), 1,
       "such.png"},
      {"to-ep " + Quoted(dir / "junk.png") + " " + out, 1, "not a PNG"},
      {"to-ep " + Quoted(dir / "rgb.png") + " " + out, 1, "indexed"},
  };
  for (const Case& c : cases) {
    std::string errorText;
    EXPECT_EQ(RunTool(Epconv + " " + c.args, errorText), c.exitCode) << c.args;
    EXPECT_NE(errorText.find(c.mentions), std::string::npos) << c.args << ": " << errorText;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "a failed conversion writes nothing";
}
