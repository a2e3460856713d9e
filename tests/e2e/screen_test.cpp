// The screen of whole runs of kestrom-headless on small fixture data sets, and
// the fixture's ship pictures drawn at their headings.
#include <gtest/gtest.h>

#include <sstream>

#include "draw/crafts.h"
#include "lib/font.h"
#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;
using fixture::PixelAt;

Page ReadPage(const fs::path& p) {
  std::vector<uint8_t> bytes = fixture::ReadBytes(p);
  Page page{};
  EXPECT_EQ(bytes.size(), page.size()) << p;
  std::copy_n(bytes.begin(), std::min(bytes.size(), page.size()), page.begin());
  return page;
}

struct Label {
  int y;
  std::string text;
};

// Every ink pixel of each label is colour 29 and no other pixel of its cells is.
void ExpectLabels(const Page& screen, const std::vector<Label>& labels, const std::string& what) {
  for (const Label& l : labels) {
    Page ink{};
    DrawText(Clip{}, 1, static_cast<uint16_t>(l.y), l.text, 1, ink);
    const int right = 1 + 6 * static_cast<int>(l.text.size()) - 1;
    for (int y = l.y + 1; y <= l.y + 5; ++y) {
      for (int x = 2; x <= right; ++x) {
        const size_t i = static_cast<size_t>(y * ScreenWidth + x);
        if (ink[i] == 1) {
          EXPECT_EQ(screen[i], 29) << what << " \"" << l.text << "\" at " << x << ", " << y;
        } else {
          EXPECT_NE(screen[i], 29) << what << " \"" << l.text << "\" at " << x << ", " << y;
        }
      }
    }
  }
}

// The panel right of the battle view, outside the one button: only the page's ground.
void ExpectPanel(const Page& screen, uint8_t ground, const std::string& what) {
  int wrong = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = BattleViewRight + 1; x < ScreenWidth; ++x) {
      const bool button = x >= 300 && x <= 316 && y >= 170 && y <= 186;
      if (!button && screen[static_cast<size_t>(y * ScreenWidth + x)] != ground) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
         b[at + 3];
}

TEST(ScreenRun, FrameDumpsShowTheOverlayOnBlackThenOnTheBackground) {
  const fs::path dir = fixture::TempDir("screen-run");
  fixture::WriteData(dir);
  const fixture::RunResult run = fixture::RunHeadless(
      {"--data", dir.string(), "--seed", "7", "--frames", "3", "--dump",
       "1:" + (dir / "f1.png").string(), "--dump", "1:" + (dir / "f1.raw").string(), "--dump",
       "2:" + (dir / "f2.raw").string(), "--dump", "3:" + (dir / "f3.raw").string()});
  ASSERT_EQ(run.Code, 0) << run.Out << run.Err;

  const Page f1 = ReadPage(dir / "f1.raw");
  const Page f2 = ReadPage(dir / "f2.raw");
  const Page f3 = ReadPage(dir / "f3.raw");
  // The first frame is drawn on the cleared back page, the later ones on the background.
  ExpectPanel(f1, 0, "frame 1");
  ExpectPanel(f2, 3, "frame 2");
  ExpectPanel(f3, 3, "frame 3");

  // The mouse starts at driver (320, 199): screen (160, 199). Resting on the bottom row it
  // scrolls the view down 8 pixels in every frame before the overlay is drawn, so the world
  // row under it is 207 in frame 1 and 223 in frame 3. No key in frame 1; frame 3 is the frame of
  // Esc. The first real wait, at the end of frame 2, lasts one tick of the timer (54.9 ms), which
  // the overlay shows in units of 10 us. The virtual clock's seconds do not change within these
  // frames: FPS stays 0.
  ExpectLabels(f1,
               {{1, "Verbl. Zeit: 0"},
                {8, "        FPS: 0"},
                {16, "m3: 160"},
                {24, "m4: 207"},
                {40, "key: \x01"}},
               "frame 1");
  ExpectLabels(f2, {{1, "Verbl. Zeit: 0"}, {40, "key: \x01"}}, "frame 2");
  ExpectLabels(f3,
               {{1, "Verbl. Zeit: 5492"},
                {8, "        FPS: 0"},
                {16, "m3: 160"},
                {24, "m4: 223"},
                {40, "key: \x1b"}},
               "frame 3");
  // The cursor's tip on the bottom row; the rest of the arrow is below the screen.
  for (const Page* f : {&f1, &f2, &f3})
    EXPECT_EQ((*f)[199 * ScreenWidth + 160], 26);
}

TEST(ScreenRun, APngDumpIsIndexedWithTheColoursInForce) {
  const fs::path dir = fixture::TempDir("screen-png");
  fixture::WriteData(dir);
  const fixture::RunResult run =
      fixture::RunHeadless({"--data", dir.string(), "--seed", "7", "--frames", "1", "--dump",
                            "1:" + (dir / "f1.png").string()});
  ASSERT_EQ(run.Code, 0) << run.Out << run.Err;
  const std::vector<uint8_t> png = fixture::ReadBytes(dir / "f1.png");
  ASSERT_GT(png.size(), 8u + 25 + 780);
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8), signature);

  // The chunks in order: IHDR, PLTE, image data, IEND.
  std::vector<std::string> chunks;
  size_t at = 8;
  while (at + 8 <= png.size()) {
    const uint32_t length = BigEndian(png, at);
    const std::string type(png.begin() + static_cast<long>(at) + 4,
                           png.begin() + static_cast<long>(at) + 8);
    chunks.push_back(type);
    const size_t data = at + 8;
    ASSERT_LE(data + length + 4, png.size());
    if (type == "IHDR") {
      EXPECT_EQ(BigEndian(png, data), 320u);
      EXPECT_EQ(BigEndian(png, data + 4), 200u);
      EXPECT_EQ(png[data + 8], 8);  // bits per index
      EXPECT_EQ(png[data + 9], 3);  // indexed colour
    }
    if (type == "PLTE") {
      ASSERT_EQ(length, 768u);
      // The fixture's colour i is (i mod 64, 3i mod 64, 7i mod 64), six bits widened to eight.
      for (int i = 0; i < 256; ++i) {
        const int six[3] = {i % 64, (i * 3) % 64, (i * 7) % 64};
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(png[data + static_cast<size_t>(i * 3 + k)], (six[k] << 2) | (six[k] >> 4))
              << "colour " << i << " component " << k;
        }
      }
    }
    at = data + length + 4;
  }
  ASSERT_GE(chunks.size(), 4u);
  EXPECT_EQ(chunks.front(), "IHDR");
  EXPECT_EQ(chunks[1], "PLTE");
  EXPECT_EQ(chunks.back(), "IEND");
  EXPECT_NE(std::find(chunks.begin(), chunks.end(), "IDAT"), chunks.end());
}

TEST(ScreenRun, StoresThatOverflowStopWithAMessageAfterTheirLogLine) {
  struct Case {
    std::string name;
    int pictures;
    std::string file;  // replaced by a picture of size x size
    int size;
    std::string message;
    std::string lastLogLine;
  };
  const Case cases[] = {
      {"pictures", 51, "", 0, "Too many pictures in ep\\dir.dat: the store holds 50",
       "    51: ep\\ship51.ep..."},
      {"points", 15, "ship3.ep", 100,
       "Too many picture points in ep\\ship3.ep: the store holds 10001", "    3: ep\\ship3.ep..."},
      {"frames", 15, "b2boom2.ep", 256,
       "Too many animation pixels in ep\\b2boom2.ep: the store holds 65535",
       "    2: ep\\b2boom2.ep..."},
  };
  for (const Case& c : cases) {
    const fs::path dir = fixture::TempDir("screen-capacity-" + c.name);
    fixture::Options o;
    o.Pictures = c.pictures;
    fixture::WriteData(dir, o);
    if (!c.file.empty()) {
      fixture::WriteBytes(dir / "ep" / c.file, fixture::SolidEp(c.size, c.size, 7));
    }
    const fixture::RunResult run =
        fixture::RunHeadless({"--data", dir.string(), "--seed", "1", "--frames", "1"});
    EXPECT_EQ(run.Code, 1) << c.name;
    EXPECT_EQ(fixture::Lines(run.Out), std::vector<std::string>{c.message}) << c.name;
    const std::vector<std::string> log = fixture::Lines(fixture::ReadText(dir / "kestrom.log"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), c.lastLogLine) << c.name;
  }
}

TEST(ScreenRun, APictureShorterThanItsHeaderIsRunTimeError100) {
  const fs::path dir = fixture::TempDir("screen-short-picture");
  fixture::WriteData(dir);
  std::vector<uint8_t> ship = fixture::SolidEp(5, 7, 9);
  ship.resize(ship.size() - 3);
  fixture::WriteBytes(dir / "ep" / "ship2.ep", ship);
  const fixture::RunResult run =
      fixture::RunHeadless({"--data", dir.string(), "--seed", "1", "--frames", "1"});
  EXPECT_EQ(run.Code, 100);
  const std::vector<std::string> out = fixture::Lines(run.Out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].rfind("Runtime error 100 at ", 0), 0u) << out[0];
  EXPECT_EQ(fixture::Lines(fixture::ReadText(dir / "kestrom.log")).back(),
            "    2: ep\\ship2.ep...");
}

// The fixture's ships are 5 x 7 pictures with their nose (colour 200) in the middle of the
// top row and a body of colour 100 + kind below it, as every ship picture is stored.
TEST(FleetPictures, ShipsPointTheWayOfTheirHeading) {
  const fs::path dir = fixture::TempDir("screen-fleet");
  fixture::WriteData(dir);
  std::ostringstream out;
  Dos dos(dir, out, "");
  LogModule logs;
  std::string startLog;
  LogOpen(logs, dos, "kestrom.log", startLog);
  Dreh2D pictures;
  D2DReset(pictures);
  D2DAllocate(pictures);
  D2DLoadDirectory(pictures, dos, logs, startLog);
  ASSERT_EQ(pictures.PictureCount, 15);
  Tables t;
  InitSinTable(t);
  InitCosTable(t);

  struct Case {
    double heading;
    int noseX, noseY;        // the nose one step ahead of the body, in the direction (sin h, cos h)
    int dxx, dxy, dyx, dyy;  // stored pixel (x, y) lands at centre + (x-2, y-3) turned
  };
  const Case cases[] = {
      {0, 100, 103, -1, 0, 0, -1},  // down the screen
      {90, 103, 100, 0, 1, -1, 0},  // to the right
      {180, 100, 97, 1, 0, 0, 1},   // up: as stored
      {270, 97, 100, 0, -1, 1, 0},  // to the left
      {359.6, 100, 103, -1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    Craft ship;
    ship.Side = 2;
    ship.Kind = 9;
    ship.X = 350;
    ship.Y = 180;
    ship.Heading = c.heading;
    Page page{};
    RandomGen rng;
    DrawCraft(page, ship, Clip{0, 0, BattleViewRight, ScreenHeight - 1}, View{250, 80}, DrawState{},
              pictures, t, rng);
    Page expected{};
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 5; ++x) {
        const bool nose = x == 2 && y == 0;
        const bool body = x >= 1 && x <= 3 && y >= 1;
        if (!nose && !body) continue;
        const int px = 100 + c.dxx * (x - 2) + c.dyx * (y - 3);
        const int py = 100 + c.dxy * (x - 2) + c.dyy * (y - 3);
        expected[static_cast<size_t>(py * ScreenWidth + px)] = nose ? 200 : 109;
      }
    }
    EXPECT_EQ(fixture::PixelsOf(page), fixture::PixelsOf(expected)) << "heading " << c.heading;
    EXPECT_EQ(page[static_cast<size_t>(c.noseY * ScreenWidth + c.noseX)], 200) << c.heading;
    const bool across = c.dxx == 0;
    EXPECT_EQ(ship.Width, across ? 6 : 2) << c.heading;
    EXPECT_EQ(ship.Height, across ? 2 : 6) << c.heading;
  }
}

}  // namespace
