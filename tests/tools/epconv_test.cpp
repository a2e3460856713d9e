/*
 * Takes pictures between the game's .ep format and PNG, through the conversion functions in memory
 * and through the command-line program, and checks pixels, colours, headers, messages and exit
 * codes. Without a palette the indices of an indexed PNG stay as they are; with one, each drawn
 * pixel's colour is looked up in the game's palette. The helpers build inputs that the data set
 * does not offer, such as PNGs in other pixel formats and a palette with one colour twice.
 * Damaged, oversized or special files must be refused with a message.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <fstream>

#include "tools/datagen/data_set.h"
#include "tools/epconv/ep_png.h"
#include "tools/tool_test_support.h"

namespace {

// An .ep file taken to PNG bytes and back.
Bytes RoundTrip(const Bytes& ep, const Palette& palette) {
  // The picture passes through real PNG bytes, not only the in-memory image, so the header has to
  // survive in the file as well. EXPECT is used because gtest's ASSERT macros need a function that
  // returns void.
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
  // Ten header bytes, then the largest x and y as 16-bit numbers with the low byte first, then the
  // pixels row by row. MaxX 2 and MaxY 1 mean (2 + 1) x (1 + 1) = 6 pixels, 20 bytes in all.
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
  // In whole numbers the result is 4 * c + c / 16: 16 gives 64 + 1 = 65, and 62 gives 248 + 3 =
  // 251.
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

  // The ten header bytes stand in the text as 20 hex digits. The first text has 22, the second 19,
  // and the third has the right length but a g in it.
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
  // The whole file is 10 + 4 + 6 = 20 bytes. Cut to 13 it ends one byte before the sizes are
  // complete; at 19 or 21 the sizes can be read but do not match the pixels. The length must agree
  // exactly, so spare bytes are refused too.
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
    // No palette is given here, so the PNG's own indices are taken over, and the file comes back
    // even where two palette entries have the same colour.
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
  // libpng's simplified writer refuses a png_image whose version is not set.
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
  // A wrong command line ends with 2 and the usage; a conversion that cannot be done ends with 1
  // and a message that names the file or what is wrong with it. The folder "no" is never made, so
  // that case fails at the output.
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

namespace {

// A PNG as another program would save it, written by libpng's simplified
// writer: format is a PNG_FORMAT_* value; a colour-mapped format takes its
// colour map (entries of the format's channels) in the given order.
Bytes SimplePng(png_uint_32 format, int width, int height, const std::vector<uint8_t>& pixels,
                const std::vector<uint8_t>& colourMap = {}) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  // Bytes divided by channels gives the entries: 40 bytes of RGBA are 10 colours. For a format
  // without a colour map the vector is empty and the count 0.
  image.colormap_entries =
      static_cast<png_uint_32>(colourMap.size() / PNG_IMAGE_SAMPLE_CHANNELS(format));
  png_alloc_size_t size = 0;
  const void* map = colourMap.empty() ? nullptr : colourMap.data();
  // With a null buffer libpng only reports the size it needs. The second call fills a buffer of
  // that size and sets size to the bytes written, to which the vector is then cut.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map));
  Bytes png(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, map))
      << image.message;
  png.resize(size);
  return png;
}

// A palette of test colours: 0 black, 3 red, 5 and 9 the same blue-grey, the
// rest a ramp that none of those colours is on.
Palette TestPalette() {
  Palette p;
  // The ramp gives each index a colour of its own, as R holds the low six bits and G the rest: 77
  // is {13, 41, 63} and 200 is {8, 43, 63}. The special colours have to be set after it, or the
  // ramp would overwrite them; their blue is not 63, so they match no ramp entry.
  for (int i = 0; i < 256; ++i)
    p.Colours[i] = {static_cast<uint8_t>(i % 64), static_cast<uint8_t>(i / 64 + 40), 63};
  p.Colours[0] = {0, 0, 0};
  p.Colours[3] = {63, 0, 0};
  p.Colours[5] = p.Colours[9] = {10, 20, 30};
  return p;
}

// A colour widened to 8 bits, with an alpha when one is given.
std::vector<uint8_t> Wide(Rgb6 c, int alpha = -1) {
  std::vector<uint8_t> v = {Expand6To8(c.R), Expand6To8(c.G), Expand6To8(c.B)};
  if (alpha >= 0) v.push_back(static_cast<uint8_t>(alpha));
  return v;
}

EpPicture ConvertOrFail(const Bytes& png, const Palette* palette) {
  EpPicture picture;
  std::string error;
  EXPECT_TRUE(ConvertPngToEp(png, palette, picture, error)) << error;
  return picture;
}

}  // namespace

TEST(Epconv, WithThePaletteColoursBecomeTheGamesIndices) {
  const Palette palette = TestPalette();
  const Rgb6 blueGrey = palette.Colours[5];
  const Rgb6 red = palette.Colours[3];
  // An indexed PNG in an order of its own, with a transparent entry.
  std::vector<uint8_t> map;
  auto entry = [&](std::vector<uint8_t> rgba) { map.insert(map.end(), rgba.begin(), rgba.end()); };
  entry(Wide(red, 255));                // 0: red
  entry(Wide(blueGrey, 255));           // 1: the blue-grey, which the game has at 5 and 9
  // 63 shifted up by two gives 252, where Expand6To8 gives 255. The converter must find red at 3
  // for both.
  entry({252, 0, 0, 255});              // 2: red widened without the low bits
  entry(Wide(palette.Colours[77], 0));  // 3: transparent
  for (int i = 4; i <= 9; ++i)
    entry(Wide(i == 9 ? blueGrey : palette.Colours[100 + i], 255));  // 9: the blue-grey at 9
  const Bytes indexed = SimplePng(PNG_FORMAT_RGBA_COLORMAP, 6, 1, {0, 1, 2, 3, 9, 6}, map);
  // Entry 1 is the blue-grey, but the palette has another colour at 1, so the lowest match, 5, is
  // taken; entry 9 finds the blue-grey at 9 and stays. Entry 6 holds colour 106, and entry 3
  // becomes 0 although its colour is in the palette at 77.
  EXPECT_EQ(ConvertOrFail(indexed, &palette).Pixels, (std::vector<uint8_t>{3, 5, 3, 0, 9, 106}))
      << "the lowest index with the colour, the PNG's own where it has the colour, 0 for alpha 0";
  EXPECT_EQ(ConvertOrFail(indexed, nullptr).Pixels, (std::vector<uint8_t>{0, 1, 2, 3, 9, 6}))
      << "without the palette the indices stand as they are";

  // RGB and RGBA PNGs: no index of their own, so the lowest index.
  std::vector<uint8_t> rgb;
  for (const Rgb6& c : {red, blueGrey, palette.Colours[200], palette.Colours[0]}) {
    std::vector<uint8_t> w = Wide(c);
    rgb.insert(rgb.end(), w.begin(), w.end());
  }
  EXPECT_EQ(ConvertOrFail(SimplePng(PNG_FORMAT_RGB, 2, 2, rgb), &palette).Pixels,
            (std::vector<uint8_t>{3, 5, 200, 0}));
  std::vector<uint8_t> rgba = {1, 2, 3, 0};  // alpha 0, whatever the colour
  for (const Rgb6& c : {blueGrey, palette.Colours[254]}) {
    // An alpha of 128 still counts as drawn: these two pixels come out as 5 and 254.
    std::vector<uint8_t> w = Wide(c, 128);
    rgba.insert(rgba.end(), w.begin(), w.end());
  }
  EXPECT_EQ(ConvertOrFail(SimplePng(PNG_FORMAT_RGBA, 3, 1, rgba), &palette).Pixels,
            (std::vector<uint8_t>{0, 5, 254}));
}

TEST(Epconv, APictureInAnotherPaletteOrderComesBackRight) {
  const Palette palette = BuiltPalette();
  const EpPicture ship = ReadEpOrFail(BuiltData() / "ep" / "ship10.ep");
  // The same picture saved by a program that turned the palette round.
  IndexedPng image = EpToPng(ship, palette);
  // Colour i moves to 255 - i and each pixel follows it, so the picture looks the same while its
  // indices are no longer the game's.
  std::reverse(image.Colours.begin(), image.Colours.end());
  for (uint8_t& p : image.Pixels)
    p = static_cast<uint8_t>(255 - p);
  const EpPicture back = ConvertOrFail(EncodePng(image), &palette);
  ASSERT_EQ(back.Pixels.size(), ship.Pixels.size());
  for (size_t i = 0; i < ship.Pixels.size(); ++i) {
    const Rgb6 c = palette.Colours[ship.Pixels[i]];
    const int own = 255 - ship.Pixels[i];
    // The converter's rule, worked out here a second time: the PNG's own index if the palette has
    // the colour there, else the lowest index with it. A pixel of 3 is stored as 252 and may come
    // back as 252 only if the palette has the same colour at both. The search ends, since c comes
    // from the palette itself.
    int want = palette.Colours[own] == c ? own : 0;
    while (palette.Colours[want] != c)
      ++want;
    ASSERT_EQ(back.Pixels[i], want) << "pixel " << i;
  }
  EXPECT_EQ(back.Header, ship.Header);
}

TEST(Epconv, CommandLineWithThePalette) {
  const std::filesystem::path dir = FreshDir();
  const std::filesystem::path pal = BuiltData() / "game2.pal";
  const std::filesystem::path ship = BuiltData() / "ep" / "ship07.ep";
  std::string error;
  ASSERT_EQ(RunTool(Epconv + " to-png " + Quoted(ship) + " " + Quoted(pal) + " " +
                        Quoted(dir / "ship.png"),
                    error),
            0)
      << error;
  ASSERT_EQ(RunTool(Epconv + " to-ep " + Quoted(dir / "ship.png") + " " + Quoted(dir / "ship.ep") +
                        " " + Quoted(pal),
                    error),
            0)
      << error;
  EXPECT_TRUE(ReadOrFail(dir / "ship.ep") == ReadOrFail(ship)) << "the game's own indices stay";

  // A colour that the palette lacks: refused, naming the colour and a pixel with it.
  const Palette palette = BuiltPalette();
  std::vector<uint8_t> rgb;
  // Three pixels that the palette has, so that the fourth, at (1, 1) in a 2 x 2 picture, is the
  // one the message must name.
  for (const Rgb6& c : {palette.Colours[30], Rgb6{}, palette.Colours[30]}) {
    std::vector<uint8_t> w = Wide(c);
    rgb.insert(rgb.end(), w.begin(), w.end());
  }
  int missing = 0;
  // Searches for a colour {r, 1, 62} that the palette lacks, from r = 0 up, instead of relying on
  // one fixed colour being absent.
  while (std::find(palette.Colours.begin(), palette.Colours.end(),
                   Rgb6{static_cast<uint8_t>(missing), 1, 62}) != palette.Colours.end())
    ++missing;
  const std::vector<uint8_t> lacking = Wide(Rgb6{static_cast<uint8_t>(missing), 1, 62});
  rgb.insert(rgb.end(), lacking.begin(), lacking.end());
  ASSERT_TRUE(WriteBytes(dir / "odd.png", SimplePng(PNG_FORMAT_RGB, 2, 2, rgb), error));
  ASSERT_EQ(RunTool(Epconv + " to-ep " + Quoted(dir / "odd.png") + " " + Quoted(dir / "odd.ep") +
                        " " + Quoted(pal),
                    error),
            1);
  char colour[8];
  // The message gives the colour with eight bits a channel. With missing at 0 it is #0004FB, as 1
  // widens to 4 and 62 to 251; seven characters and the closing zero fill the buffer of eight.
  std::snprintf(colour, sizeof colour, "#%02X%02X%02X", lacking[0], lacking[1], lacking[2]);
  EXPECT_NE(error.find(colour), std::string::npos) << error;
  EXPECT_NE(error.find("(1, 1)"), std::string::npos) << error;
  EXPECT_NE(error.find("odd.png"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "odd.ep"));
  EXPECT_EQ(RunTool(Epconv + " to-ep " + Quoted(dir / "odd.png") + " " + Quoted(dir / "odd.ep") +
                        " " + Quoted(dir / "missing.pal"),
                    error),
            1);
  EXPECT_NE(error.find("missing.pal"), std::string::npos) << error;
}

TEST(Epconv, APngWhoseChunkRunsPastTheEndIsRefusedBeforeItIsRead) {
  IndexedPng small;
  small.Width = 1;
  small.Height = 1;
  small.Pixels = {1};
  small.Colours.resize(2);
  const Bytes png = EncodePng(small);
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC; IEND has no data, hence
  // 12.
  const size_t iend = png.size() - 12;  // the last chunk: length, "IEND", CRC
  // A text chunk announced as 1.7 GB, then the IEND chunk.
  auto withText = [&](uint32_t length) {
    Bytes out(png.begin(), png.begin() + iend);
    // The length with its high byte first, the type, then three data bytes: keyword "a", a zero,
    // text "b". No CRC follows, since the reader must already stop at a length that runs past the
    // end.
    const Bytes chunk = {uint8_t(length >> 24),
                         uint8_t(length >> 16),
                         uint8_t(length >> 8),
                         uint8_t(length),
                         't',
                         'E',
                         'X',
                         't',
                         'a',
                         0,
                         'b'};
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + iend, png.end());
    return out;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    std::string error;  // empty: read
  };
  // The cut at iend - 6 drops IEND, the CRC of the image data and two bytes before it. The cut at
  // end - 9 leaves 3 of IEND's 12 bytes, less than a whole length, so the message cannot name the
  // chunk's type.
  const Case cases[] = {
      {"whole", png, ""},
      {"a text announced as 1.7 GB", withText(0x69000026u), "the file ends inside its tEXt chunk"},
      {"cut inside the image data", Bytes(png.begin(), png.begin() + iend - 6),
       "the file ends inside its IDAT chunk"},
      {"cut inside a chunk's length", Bytes(png.begin(), png.end() - 9),
       "the file ends inside its last chunk"},
  };
  for (const Case& c : cases) {
    PngImage image;
    std::string error;
    EXPECT_EQ(DecodeAnyPng(c.bytes, image, error), c.error.empty()) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(Epconv, InputsAreBoundedRegularFilesAndAFailedWriteLeavesTheFileAsItWas) {
  const std::filesystem::path dir = FreshDir();
  const std::filesystem::path pal = BuiltData() / "game2.pal";
  const std::filesystem::path ship = BuiltData() / "ep" / "ship01.ep";
  // Opening a FIFO for reading normally blocks until there is a writer, so a program that did not
  // check the file's type first would hang here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  {
    // A sparse file one byte larger than any data file may be.
    std::ofstream big(dir / "big.ep", std::ios::binary);
    // One byte written at this offset gives a length of 16,777,216 + 1. The block around it closes
    // the file before the program reads it.
    big.seekp(static_cast<std::streamoff>(kMaxDataFileBytes));
    big << '\0';
  }
  std::string error;
  ASSERT_TRUE(WriteBytes(dir / "out.png", Bytes{'o', 'l', 'd'}, error)) << error;
  struct Case {
    std::string args;
    std::string says;
  };
  const std::string out = Quoted(dir / "out.png");
  const Case cases[] = {
      {"to-png " + Quoted(dir) + " " + Quoted(pal) + " " + out, ": Is a directory"},
      {"to-png " + Quoted(dir / "fifo") + " " + Quoted(pal) + " " + out,
       ": not a regular file: a FIFO"},
      {"to-ep /dev/zero " + Quoted(dir / "out.ep"), "/dev/zero: not a regular file: a device"},
      {"to-png " + Quoted(dir / "big.ep") + " " + Quoted(pal) + " " + out,
       "big.ep: larger than 16777216 bytes"},
      // Writes of more than 512 bytes fail, as on a nearly full disk.
      {"to-png " + Quoted(ship) + " " + Quoted(pal) + " " + out, "out.png: File too large"},
  };
  for (const Case& c : cases) {
    std::string errorText;
    // With XFSZ ignored, a write beyond the ulimit fails with an error, where the signal would
    // kill the program before it could report anything. The timeout ends a run that hangs on the
    // FIFO or never finishes /dev/zero; its exit code is then 124, not 1.
    EXPECT_EQ(RunTool("trap '' XFSZ; ulimit -f 1; timeout 60 " + Epconv + " " + c.args, errorText),
              1)
        << c.args;
    EXPECT_NE(errorText.find(c.says), std::string::npos) << c.args << ": " << errorText;
    EXPECT_EQ(errorText.find("terminate called"), std::string::npos);
  }
  EXPECT_EQ(ReadOrFail(dir / "out.png"), (Bytes{'o', 'l', 'd'}));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.ep"));
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
    ++files;
  EXPECT_EQ(files, 3) << "fifo, big.ep and out.png, and no temporary file";
}

#ifdef KESTROM_REFUSE_PRELOAD
TEST(Epconv, RefusedMemoryEndsWithAMessage) {
  const std::filesystem::path dir = FreshDir();
  const std::string args = " to-png " + Quoted(BuiltData() / "ep" / "bgpic.ep") + " " +
                           Quoted(BuiltData() / "game2.pal") + " " + Quoted(dir / "out.png");
  for (const char* from : {"60000", "1000"}) {
    std::string errorText;
    EXPECT_EQ(RunTool(std::string("KESTROM_REFUSE_FROM=") + from + " LD_PRELOAD='" +
                          KESTROM_REFUSE_PRELOAD + "' " + Epconv + args,
                      errorText),
              1)
        << from;
    // Compared as a whole, not searched, so that nothing else may be written beside this one line.
    EXPECT_EQ(errorText, "kestrom-epconv: out of memory\n") << from;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}
#endif
