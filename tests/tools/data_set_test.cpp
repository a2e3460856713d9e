/*
 * Checks the generated game data from three sides: the files MakeDataSet returns in memory, those
 * the generator program writes when run anew, and those of the build under BuiltData(). The first
 * test ties the three together byte for byte, so that the later ones can judge the build's files
 * alone. Ships are found through the lines of dir.dat, whose order gives the kinds, and explosion
 * frames through FrameFiles, whose order gives the slots. The last test compares a newly drawn
 * contact sheet with the picture kept in the docs.
 */
#include "tools/datagen/data_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tools/common/pal_file.h"
#include "tools/datagen/background.h"
#include "tools/datagen/contact_sheet.h"
#include "tools/datagen/palette.h"
#include "tools/tool_test_support.h"

namespace {

// The thirteen explosion frames in the order of their slots 1..13.
const char* const FrameFiles[] = {
    "b2boom1.ep", "b2boom2.ep", "b2boom3.ep", "bboom1.ep",  "bboom2.ep",  "bboom3.ep", "iboom1k.ep",
    "iboom2k.ep", "iboom3k.ep", "iboom4k.ep", "iboom5k.ep", "iboom6k.ep", "iboom7k.ep"};

// The lines of "ep\dir.dat", each of which must end with CR LF.
std::vector<std::string> DirectoryLines() {
  const Bytes bytes = ReadOrFail(BuiltData() / "ep" / "dir.dat");
  const std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  size_t start = 0;
  // Each turn cuts one line and steps over its two end bytes: "a\r\nb\r\n" gives "a" at 0 and "b"
  // at 3, then start is 6, the size, and the loop ends without an empty last line. An empty file
  // gives no lines and no failure here.
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the last line has no CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The result is in directory order, so the ship at index k is of kind k + 1; the tests below count
// on this.
std::vector<EpPicture> ShipPictures() {
  std::vector<EpPicture> ships;
  for (const std::string& name : DirectoryLines())
    ships.push_back(ReadEpOrFail(BuiltData() / "ep" / name));
  return ships;
}

}  // namespace

TEST(DataSet, SameBytesOnEveryRun) {
  const std::vector<DataFile> first = MakeDataSet();
  const std::vector<DataFile> second = MakeDataSet();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].Path, second[i].Path);
    EXPECT_TRUE(first[i].Content == second[i].Content) << first[i].Path;
  }

  // The program, run anew, writes the same files as the build did, and no others.
  const std::filesystem::path dir = FreshDir();
  std::string errorText;
  ASSERT_EQ(RunTool(std::string(KESTROM_DATAGEN_PATH) + " " + Quoted(dir), errorText), 0)
      << errorText;
  // Relative paths in a set, so that the order in which the iterator finds the files does not
  // matter. Comparing whole sets also catches an extra file, which the loop over the expected
  // files would miss.
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) written.insert(entry.path().lexically_relative(dir).string());
  }
  std::set<std::string> expected;
  for (const DataFile& file : first) {
    expected.insert(file.Path);
    EXPECT_TRUE(ReadOrFail(dir / file.Path) == file.Content) << file.Path;
    EXPECT_TRUE(ReadOrFail(BuiltData() / file.Path) == file.Content) << file.Path;
  }
  EXPECT_EQ(written, expected);
}

TEST(DataSet, EveryFileTheGameReadsIsThereAndWellFormed) {
  const std::vector<std::string> names = DirectoryLines();
  ASSERT_EQ(names.size(), 15u);
  for (const std::string& name : names) {
    EXPECT_TRUE(std::filesystem::is_regular_file(BuiltData() / "ep" / name)) << name;
    EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        << name;
    // The dot is looked for first, so the sums after && never use npos. "ship01.ep" has its dot at
    // 6, within the limit of 8, and 9 - 6 - 1 = 2 letters after it, within 3.
    const size_t dot = name.find('.');
    EXPECT_TRUE(dot != std::string::npos && dot <= 8 && name.size() - dot - 1 <= 3)
        << name << " is not a DOS name";
  }
  for (const char* frame : FrameFiles) {
    const EpPicture p = ReadEpOrFail(BuiltData() / "ep" / frame);
    EXPECT_GT(p.Width, 0) << frame;
  }
  const EpPicture background = ReadEpOrFail(BuiltData() / "ep" / "bgpic.ep");
  EXPECT_EQ(background.Width, 320);
  EXPECT_EQ(background.Height, 200);
  EXPECT_EQ(ReadOrFail(BuiltData() / "game2.pal").size(), 828u);
}

TEST(DataSet, PicturesAndFramesFitTheStoresWithRoomToSpare) {
  const std::vector<EpPicture> ships = ShipPictures();
  size_t points = 0;
  for (const EpPicture& p : ships)
    points += static_cast<size_t>(p.Width) * p.Height;
  EXPECT_LE(ships.size(), 50u);
  EXPECT_LE(points, 9'000u) << "the picture store holds 10,001 points";

  size_t pixels = 0;
  for (const char* frame : FrameFiles) {
    const EpPicture p = ReadEpOrFail(BuiltData() / "ep" / frame);
    pixels += static_cast<size_t>(p.Width) * p.Height;
  }
  EXPECT_LE(pixels, 60'000u) << "the frame store holds 65,535 pixels";
}

TEST(DataSet, ShipsAreSymmetricNoseUpAndWithoutSideColours) {
  const std::vector<EpPicture> ships = ShipPictures();
  ASSERT_EQ(ships.size(), 15u);
  for (size_t k = 0; k < ships.size(); ++k) {
    const EpPicture& p = ships[k];
    const int kind = static_cast<int>(k) + 1;
    // An odd width leaves one column on the axis: at width 7, x = 3 pairs with itself in the
    // mirror check below, and x = 0 with 6.
    EXPECT_EQ(p.Width % 2, 1) << "kind " << kind << " has no centre column";
    EXPECT_EQ(p.Height % 2, 1) << "kind " << kind << " has no centre row";
    bool noseInTopRow = false;
    for (int x = 0; x < p.Width; ++x)
      noseInTopRow |= p.At(x, 0) != 0;
    EXPECT_TRUE(noseInTopRow) << "kind " << kind;
    for (int y = 0; y < p.Height; ++y) {
      for (int x = 0; x < p.Width; ++x) {
        const int c = p.At(x, y);
        EXPECT_EQ(c, p.At(p.Width - 1 - x, y)) << "kind " << kind << " at " << x << ", " << y;
        EXPECT_FALSE(c >= 11 && c <= 30) << "kind " << kind << " uses side colour " << c;
      }
    }
  }
}

TEST(DataSet, ShipSizesFollowTheirKinds) {
  const std::vector<EpPicture> ships = ShipPictures();
  ASSERT_EQ(ships.size(), 15u);
  auto area = [&](int kind) { return ships[kind - 1].Width * ships[kind - 1].Height; };
  for (int kind = 1; kind <= 15; ++kind) {
    if (kind != 10) {
      EXPECT_LT(area(kind), area(10)) << "kind " << kind;
    }
    // Kinds 5 and 14 are the two smallest but are not compared with each other, so either may be
    // the smaller. A tie with a third kind fails, as the comparisons are strict.
    if (kind != 5 && kind != 14) {
      EXPECT_GT(area(kind), area(5)) << "kind " << kind;
      EXPECT_GT(area(kind), area(14)) << "kind " << kind;
    }
  }
  // Heavier kinds are bigger: the carrier (11) over the cruiser (1), the
  // cruiser over the fast arrowhead (13).
  EXPECT_GT(area(11), area(1));
  EXPECT_GT(area(1), area(13));
}

TEST(DataSet, BigBlastGrowsGlowsAndFades) {
  const Palette palette = BuiltPalette();
  struct Frame {
    int Width, Opaque;
    double Brightness;  // mean luminance of the drawn pixels
  };
  std::vector<Frame> frames;
  for (const char* name : FrameFiles) {
    const EpPicture p = ReadEpOrFail(BuiltData() / "ep" / name);
    EXPECT_EQ(p.Width % 2, 1) << name;
    EXPECT_EQ(p.Width, p.Height) << name;
    EXPECT_EQ(p.At(0, 0), 0) << name << ": the corners must be transparent";
    int opaque = 0;
    double sum = 0;
    for (uint8_t c : p.Pixels) {
      // Colour 0 is transparent, so counting it would bring pixels that are not drawn into the
      // mean.
      if (c == 0) continue;
      ++opaque;
      sum += Luminance(palette.Colours[c]);
    }
    // The mean below divides by this count, so a frame with nothing drawn stops the test.
    ASSERT_GT(opaque, 0) << name;
    frames.push_back({p.Width, opaque, sum / opaque});
  }
  // Slot n sits at index n - 1. The big blast takes slots 7 to 13, so the first comparison is slot
  // 8 with 7, and each step must be strictly wider.
  for (int slot = 8; slot <= 13; ++slot) {
    EXPECT_GT(frames[slot - 1].Width, frames[slot - 2].Width) << "slot " << slot;
  }
  // The small blast, slots 1 to 3, may hold its width from one frame to the next but not shrink.
  // Slots 4 to 6 get no such comparison.
  for (int slot = 2; slot <= 3; ++slot) {
    EXPECT_GE(frames[slot - 1].Width, frames[slot - 2].Width) << "slot " << slot;
  }
  // Hot and white at first, dark smoke at the end.
  EXPECT_GT(frames[6].Brightness, 2 * frames[12].Brightness);
  EXPECT_GT(frames[0].Brightness, frames[2].Brightness);
  EXPECT_LT(frames[2].Width, frames[12].Width) << "the small blast stays smaller than the big one";
}

TEST(DataSet, BackgroundKeepsStarsShipsAndTheButtonClear) {
  const Palette palette = BuiltPalette();
  const EpPicture bg = ReadEpOrFail(BuiltData() / "ep" / "bgpic.ep");
  ASSERT_EQ(bg.Pixels.size(), 64'000u);
  const int star1 = Luminance(palette.Colours[1]);
  int brightest = 0;
  for (int y = 0; y < 200; ++y) {
    // Only the columns left of PanelLeft are battle area; the panel may be brighter.
    for (int x = 0; x < PanelLeft; ++x) {
      const int lum = Luminance(palette.Colours[bg.At(x, y)]);
      // Kept for the check after the loop, where five drawn colours must have more than twice this
      // luminance.
      brightest = std::max(brightest, lum);
      ASSERT_LT(lum, star1) << "at " << x << ", " << y;
    }
  }
  // What the game draws over the battle area, down to the brackets' darkest
  // shades, stands out from it.
  for (int c : {24, 14, 64, 8, 61})
    EXPECT_GT(Luminance(palette.Colours[c]), 2 * brightest) << c;

  // Inside the button's outline the square is one dark colour, so the
  // outline in 26 or 30 is clear.
  const uint8_t inside = bg.At(ButtonLeft + 1, ButtonTop + 1);
  // Both loops begin one past the outline and stop one before it, so the outline's own pixels may
  // have other colours.
  for (int y = ButtonTop + 1; y < ButtonBottom; ++y) {
    for (int x = ButtonLeft + 1; x < ButtonRight; ++x)
      ASSERT_EQ(bg.At(x, y), inside) << x << ", " << y;
  }
  EXPECT_LT(3 * Luminance(palette.Colours[inside]), Luminance(palette.Colours[26]));
}

TEST(DataSet, ContactSheetInDocsShowsTheCurrentArt) {
  // Compared as pixels and colours, not as bytes: the compression may differ
  // between zlib versions.
  IndexedPng committed;
  std::string error;
  ASSERT_TRUE(DecodePng(
      ReadOrFail(std::filesystem::path(KESTROM_TEST_DIR) / ".." / "docs" / "contact-sheet.png"),
      committed, error))
      << error;
  const IndexedPng drawn = MakeContactSheet();
  EXPECT_EQ(committed.Width, drawn.Width);
  EXPECT_EQ(committed.Height, drawn.Height);
  EXPECT_TRUE(committed.Colours == drawn.Colours);
  EXPECT_TRUE(committed.Pixels == drawn.Pixels)
      << "redraw it: cmake --build build -t kestrom-contact-sheet";
}
