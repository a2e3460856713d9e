/*
 * Loads small pictures into the store and checks where their pixels end up, first as points held
 * by radius and angle, then as pixels on a page. A picture goes from a file written by the test
 * through D2DLoadPicture, or a whole list through D2DLoadDirectory, into arrays that the pictures
 * share, and D2DDrawRotated turns those points about their centre. The store is reset and
 * allocated before the first load, which PictureStore and DirectoryRun do when constructed.
 * Failures arrive as exceptions: RunError carries a file error code, CapacityStop a message about
 * a full store.
 */
#include "sprites/dreh2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "draw/view.h"
#include "math/tables.h"
#include "sprites/picture_store.h"
#include "support/fixture.h"

namespace {

using fixture::PixelAt;

constexpr double kPi = 3.14159265358979324;

using Store = PictureStore;

// Pixels numbered 1, 2, ... in file order, so that every pixel can be found again.
std::vector<uint8_t> Numbered(int count) {
  std::vector<uint8_t> p;
  // Counts up to 255 give distinct colours; a 256th pixel would wrap to 0, the transparent colour.
  for (int i = 1; i <= count; ++i)
    p.push_back(static_cast<uint8_t>(i));
  return p;
}

TEST(D2DLoadPicture, AThreeByThreePicture) {
  Store s("d2d-3x3");
  s.Load(3, 3, Numbered(9));
  EXPECT_EQ((*s.d.PictureStart)[1], 0);
  EXPECT_EQ((*s.d.PictureMaxX)[1], 2);
  EXPECT_EQ((*s.d.PictureMaxY)[1], 2);
  EXPECT_EQ(s.d.NextFreePoint, 9);
  // Angles run anticlockwise from straight up, so the left neighbour is at a quarter turn and the
  // right one at three quarters. The centre has no direction of its own: it gets a tiny radius in
  // place of 0, and the angle pi.
  struct Case {
    int x, y;
    double radius, angle;
  };
  const Case cases[] = {
      {1, 1, 0.000001, kPi},     // the centre: the substitute radius
      {1, 0, 1.0, 0.0},          // straight above the centre
      {2, 1, 1.0, 3 * kPi / 2},  // right of it
      {1, 2, 1.0, kPi},          // below
      {0, 1, 1.0, kPi / 2},      // left
      {0, 0, std::sqrt(2.0), kPi / 4},
      {2, 2, std::sqrt(2.0), 5 * kPi / 4},
  };
  for (const Case& c : cases) {
    // Points are stored row by row from the picture's start, here 0: pixel (2, 1) is point 3 * 1 +
    // 2 = 5 and has colour 6.
    const int i = 3 * c.y + c.x;
    EXPECT_EQ((*s.d.PointColour)[i], i + 1);
    EXPECT_DOUBLE_EQ((*s.d.PointRadius)[i], c.radius) << c.x << ", " << c.y;
    EXPECT_NEAR((*s.d.PointAngle)[i], c.angle, 1e-12) << c.x << ", " << c.y;
  }
}

TEST(D2DLoadPicture, ATwoByTwoPictureHasNoCentrePixel) {
  Store s("d2d-2x2");
  s.Load(2, 2, {0, 0, 0, 0});
  // The centre lies between the pixels at (0.5, 0.5), so each one is sqrt(0.25 + 0.25) away from
  // it.
  for (int i = 0; i < 4; ++i)
    EXPECT_DOUBLE_EQ((*s.d.PointRadius)[i], std::sqrt(0.5)) << i;
  // Transparent pixels are points like any other.
  EXPECT_EQ(s.d.NextFreePoint, 4);
}

TEST(D2DLoadPicture, PicturesFollowOneAnotherAndAReloadAppends) {
  Store s("d2d-follow");
  s.Load(4, 6, Numbered(24));
  s.Load(1, 1, {9});
  EXPECT_EQ((*s.d.PictureStart)[2], 24);
  EXPECT_EQ(s.d.NextFreePoint, 25);
  // Loading number 1 again moves its start to the free end at 25 and does not give its old 24
  // points back, so the next free point becomes 25 + 2 = 27.
  fixture::WriteBytes(s.dir / "again.ep", fixture::EpFile(2, 1, {5, 6}));
  D2DLoadPicture(s.d, s.dos, "again.ep", 1);
  EXPECT_EQ((*s.d.PictureStart)[1], 25);
  EXPECT_EQ((*s.d.PictureMaxX)[1], 1);
  EXPECT_EQ((*s.d.PictureMaxY)[1], 0);
  EXPECT_EQ((*s.d.PointColour)[26], 6);
  EXPECT_EQ(s.d.NextFreePoint, 27);
}

TEST(D2DLoadPicture, FileFailuresAreRunTimeErrors) {
  Store s("d2d-fail");
  // One pixel is lacking here, 22 bytes where the header promises 23. The other file ends after 11
  // of the 14 header bytes, in the middle of the width.
  fixture::WriteBytes(s.dir / "short.ep", fixture::EpFile(3, 3, Numbered(8)));
  fixture::WriteBytes(s.dir / "header.ep", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0});
  struct Case {
    std::string file;
    int code;
  };
  for (const Case& c : {Case{"short.ep", 100}, Case{"header.ep", 100}, Case{"none.ep", 2},
                        Case{"nodir\\none.ep", 3}}) {
    try {
      D2DLoadPicture(s.d, s.dos, c.file, 1);
      // ADD_FAILURE lets the loop go on to the remaining files, where FAIL would leave the test.
      ADD_FAILURE() << c.file << ": no run-time error";
    } catch (const RunError& e) {
      EXPECT_EQ(e.Code, c.code) << c.file;
    }
  }
}

TEST(D2DLoadPicture, PointsBeyondTheStoreStopWithAMessage) {
  Store s("d2d-points");
  s.Load(100, 100, std::vector<uint8_t>(10000, 1));
  s.Load(1, 1, {2});  // exactly 10001 points fit
  EXPECT_EQ(s.d.NextFreePoint, 10001);
  fixture::WriteBytes(s.dir / "ep" / "ship3.ep", fixture::EpFile(1, 1, {3}));
  try {
    D2DLoadPicture(s.d, s.dos, "ep\\ship3.ep", 3);
    FAIL() << "no stop";
  } catch (const CapacityStop& stop) {
    EXPECT_EQ(stop.Message, "Too many picture points in ep\\ship3.ep: the store holds 10001");
  }
  // The refused picture must not have claimed any points.
  EXPECT_EQ(s.d.NextFreePoint, 10001);
}

TEST(D2DLoadPicture, AHeaderOf65536ColumnsIsTooManyPoints) {
  Store s("d2d-wide");
  // The width word 0xFFFF means 65535 + 1 = 65536 columns, which a 16-bit count would turn into 0.
  // Only one pixel byte follows, so the stop has to come before the pixels are read, or the short
  // file would raise a RunError first.
  fixture::WriteBytes(s.dir / "wide.ep", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1});
  try {
    D2DLoadPicture(s.d, s.dos, "wide.ep", 1);
    FAIL() << "no stop";
  } catch (const CapacityStop& stop) {
    EXPECT_EQ(stop.Message, "Too many picture points in wide.ep: the store holds 10001");
  }
}

// dir and out are declared before dos because members are built in that order and dos takes both.
// The log is opened here since D2DLoadDirectory writes a line to it for each picture.
struct DirectoryRun {
  explicit DirectoryRun(const std::string& name) : dir(fixture::TempDir(name)), dos(dir, out, "") {
    LogOpen(logs, dos, "kestrom.log", startLog);
    D2DReset(d);
    D2DAllocate(d);
  }
  // Reads the file back from disk while the log module is still alive, so a line counts only once
  // it has reached the file.
  std::vector<std::string> Log() const {
    return fixture::Lines(fixture::ReadText(dir / "kestrom.log"));
  }
  std::filesystem::path dir;
  std::ostringstream out;
  Dos dos;
  LogModule logs;
  std::string startLog;
  Dreh2D d;
};

TEST(D2DLoadDirectory, LoadsEveryNamedPictureAndLogsEachBeforeLoading) {
  DirectoryRun r("d2d-dir");
  fixture::WriteBytes(r.dir / "ep" / "big.ep", fixture::SolidEp(10, 10, 1));
  fixture::WriteBytes(r.dir / "ep" / "mid.ep", fixture::SolidEp(4, 6, 0));
  fixture::WriteBytes(r.dir / "ep" / "dot.ep", fixture::SolidEp(1, 1, 3));
  fixture::WriteText(r.dir / "ep" / "dir.dat", "big.ep\r\nmid.ep\r\ndot.ep\r\n");
  D2DLoadDirectory(r.d, r.dos, r.logs, r.startLog);
  EXPECT_EQ(r.d.PictureCount, 3);
  // The starts add up from the sizes: 10 x 10 gives 100, 4 x 6 brings it to 124 and the single dot
  // to 125. The wholly transparent mid.ep takes its 24 points too.
  EXPECT_EQ((*r.d.PictureStart)[1], 0);
  EXPECT_EQ((*r.d.PictureStart)[2], 100);
  EXPECT_EQ((*r.d.PictureStart)[3], 124);
  EXPECT_EQ(r.d.NextFreePoint, 125);
  const std::vector<std::string> expected = {"    1: ep\\big.ep...", "    2: ep\\mid.ep...",
                                             "    3: ep\\dot.ep..."};
  EXPECT_EQ(r.Log(), expected);
}

TEST(D2DLoadDirectory, AShortPictureStopsAfterItsLogLine) {
  DirectoryRun r("d2d-dir-short");
  fixture::WriteBytes(r.dir / "ep" / "a.ep", fixture::SolidEp(2, 2, 1));
  std::vector<uint8_t> shortFile = fixture::SolidEp(3, 3, 1);
  shortFile.pop_back();
  fixture::WriteBytes(r.dir / "ep" / "b.ep", shortFile);
  // An entry follows the short one, so a load that carried on after the failure would show up as a
  // later last log line.
  fixture::WriteText(r.dir / "ep" / "dir.dat", "a.ep\r\nb.ep\r\na.ep\r\n");
  try {
    D2DLoadDirectory(r.d, r.dos, r.logs, r.startLog);
    FAIL() << "no run-time error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.Code, 100);
  }
  ASSERT_FALSE(r.Log().empty());
  EXPECT_EQ(r.Log().back(), "    2: ep\\b.ep...");
}

TEST(D2DLoadDirectory, AFiftyFirstPictureStopsAfterItsLogLine) {
  DirectoryRun r("d2d-dir-51");
  fixture::WriteBytes(r.dir / "ep" / "a.ep", fixture::SolidEp(1, 1, 1));
  std::string list;
  // A repeated name is loaded again each time. At one point per picture, the limit of 50 pictures
  // is met long before that of 10001 points.
  for (int i = 0; i < 51; ++i)
    list += "a.ep\r\n";
  fixture::WriteText(r.dir / "ep" / "dir.dat", list);
  try {
    D2DLoadDirectory(r.d, r.dos, r.logs, r.startLog);
    FAIL() << "no stop";
  } catch (const CapacityStop& stop) {
    EXPECT_EQ(stop.Message, "Too many pictures in ep\\dir.dat: the store holds 50");
  }
  const std::vector<std::string> log = r.Log();
  // The 51st line is in the log although its picture is refused and adds no point.
  ASSERT_EQ(log.size(), 51u);
  EXPECT_EQ(log.back(), "    51: ep\\a.ep...");
  EXPECT_EQ(r.d.NextFreePoint, 50);
}

TEST(D2DLoadDirectory, FiftyPicturesFit) {
  DirectoryRun r("d2d-dir-50");
  fixture::WriteBytes(r.dir / "ep" / "a.ep", fixture::SolidEp(1, 1, 1));
  std::string list;
  for (int i = 0; i < 50; ++i)
    list += "a.ep\r\n";
  fixture::WriteText(r.dir / "ep" / "dir.dat", list);
  D2DLoadDirectory(r.d, r.dos, r.logs, r.startLog);
  EXPECT_EQ(r.d.PictureCount, 50);
}

// The rotated drawing.

struct Drawn {
  std::vector<PixelAt> pixels;
  // No draw gives a span of -1, so spans that were never set would be noticed.
  int16_t spanX = -1;
  int16_t spanY = -1;
};

Drawn Draw(Store& s, double x, double y, int angle, int picture, const Clip& clip = Clip{}) {
  // The page starts out in colour 0, which is also the transparent colour, so the pixels found on
  // it were drawn by this call.
  Page page{};
  Drawn d;
  D2DDrawRotated(s.d, s.t, clip, x, y, angle, picture, d.spanX, d.spanY, page);
  d.pixels = fixture::PixelsOf(page);
  return d;
}

// The 5 x 5 picture of pixels 1..25, drawn with its pixel (x, y) at place(x, y).
template <typename Place>
std::vector<PixelAt> FiveByFive(Place place) {
  std::vector<PixelAt> p;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      auto [px, py] = place(x, y);
      p.push_back({px, py, static_cast<uint8_t>(5 * y + x + 1)});
    }
  }
  // Sorting gives the row-by-row order in which PixelsOf lists a page; a turning place function
  // produces another one.
  return fixture::Sorted(p);
}

TEST(D2DDrawRotated, AFiveByFivePictureAtTheQuarterTurns) {
  Store s("d2d-draw-5x5");
  s.Load(5, 5, Numbered(25));
  // The middle pixel (2, 2) lands on (100, 100) in each case. At 90, pixel (2, 0) goes to (102 -
  // 0, 98 + 2) = (102, 100).
  struct Case {
    int angle;
    std::vector<PixelAt> pixels;
  };
  // At 0 the picture shows turned by half a turn against the file; 180 shows it as stored;
  // 90 puts the top-centre pixel right of the centre.
  const Case cases[] = {
      {0, FiveByFive([](int x, int y) {
         return std::pair{102 - x, 102 - y};
       })},
      {360, FiveByFive([](int x, int y) {
         return std::pair{102 - x, 102 - y};
       })},
      {180, FiveByFive([](int x, int y) {
         return std::pair{98 + x, 98 + y};
       })},
      {90, FiveByFive([](int x, int y) {
         return std::pair{102 - y, 98 + x};
       })},
      {270, FiveByFive([](int x, int y) {
         return std::pair{98 + y, 102 - x};
       })},
  };
  for (const Case& c : cases) {
    Drawn d = Draw(s, 100, 100, c.angle, 1);
    EXPECT_EQ(d.pixels, c.pixels) << "angle " << c.angle;
    // A span is the distance between the outermost columns, not their number: 102 - 98 = 4 for
    // five columns.
    EXPECT_EQ(d.spanX, 4);
    EXPECT_EQ(d.spanY, 4);
  }
  const Drawn ninety = Draw(s, 100, 100, 90, 1);
  EXPECT_NE(std::find(ninety.pixels.begin(), ninety.pixels.end(), PixelAt{102, 100, 3}),
            ninety.pixels.end());
}

TEST(D2DDrawRotated, HalvesGoToTheEvenNeighbour) {
  Store s("d2d-draw-4x1");
  s.Load(4, 1, {1, 2, 3, 4});
  // Four columns have their centre at 1.5, so at a whole-numbered position each point falls on a
  // half.
  Drawn d = Draw(s, 10, 10, 90, 1);
  // The points fall on rows 8.5, 9.5, 10.5 and 11.5: rows 8, 10, 10 (the later point wins) and 12.
  const std::vector<PixelAt> expected = {{10, 8, 1}, {10, 10, 3}, {10, 12, 4}};
  EXPECT_EQ(d.pixels, expected);
  EXPECT_EQ(d.spanX, 0);
  EXPECT_EQ(d.spanY, 4);
  // As stored, along the row: columns 8.5 .. 11.5; the centre's row 11.5 rounds to 12.
  Drawn shifted = Draw(s, 10, 11.5, 180, 1);
  const std::vector<PixelAt> stored = {{8, 12, 1}, {10, 12, 3}, {12, 12, 4}};
  EXPECT_EQ(shifted.pixels, stored);
  EXPECT_EQ(shifted.spanX, 4);
  EXPECT_EQ(shifted.spanY, 0);
}

TEST(D2DDrawRotated, SpansCoverTheCentreAndPointsOutsideTheView) {
  Store s("d2d-draw-spans");
  s.Load(3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  s.Load(5, 5, Numbered(25));
  // The visible pixel is at x = 2, one column from the centre at 1. Drawn as stored at 50 it lands
  // on 51, and the span is 51 - 50 = 1 because the centre counts even when it is transparent.
  s.Load(3, 1, {0, 0, 7});
  // With no visible point, both ends of each span stay at the centre.
  Drawn empty = Draw(s, 100, 100, 0, 1);
  EXPECT_TRUE(empty.pixels.empty());
  EXPECT_EQ(empty.spanX, 0);
  EXPECT_EQ(empty.spanY, 0);
  // Columns -52 to -48 are all off the page, yet they count in full towards the span.
  Drawn outside = Draw(s, -50, 100, 0, 2);
  EXPECT_TRUE(outside.pixels.empty());
  EXPECT_EQ(outside.spanX, 4);
  EXPECT_EQ(outside.spanY, 4);
  // One visible point left of the centre: the span reaches from it to the centre.
  Drawn lone = Draw(s, 50, 50, 180, 3);
  const std::vector<PixelAt> expected = {{51, 50, 7}};
  EXPECT_EQ(lone.pixels, expected);
  EXPECT_EQ(lone.spanX, 1);
  EXPECT_EQ(lone.spanY, 0);
}

TEST(D2DDrawRotated, EveryPixelGoesThroughTheClipWindow) {
  Store s("d2d-draw-clip");
  s.Load(5, 5, Numbered(25));
  const Clip play{0, 0, BattleViewRight, ScreenHeight - 1};
  // The picture covers columns 277 to 281, of which the window keeps the first three. The span is
  // still 4, since clipping does not shorten it.
  Drawn d = Draw(s, 279, 100, 180, 1, play);
  std::vector<PixelAt> expected;
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 3; ++x)
      expected.push_back({277 + x, 98 + y, static_cast<uint8_t>(5 * y + x + 1)});
  }
  EXPECT_EQ(d.pixels, expected);
  EXPECT_EQ(d.spanX, 4);
}

}  // namespace
