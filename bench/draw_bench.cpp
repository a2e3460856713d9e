// The cost of drawing: a whole frame of the battle view with 300 ships in
// view, and the turned pictures alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "draw/crafts.h"
#include "lib/gl_frame.h"
#include "lib/gl_vgr.h"
#include "platform/headless/headless.h"
#include "shell/overlay.h"
#include "sprites/dreh2d.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 15;
constexpr int kSize = 15;  // 15 x 15 pixels, about the size of the game's ships

// Fifteen ship-like pictures: a filled diamond of colour 100 + n, nose at the top.
fs::path WritePictures() {
  const fs::path dir = fs::temp_directory_path() / "kestrom-draw-bench";
  fs::create_directories(dir);
  for (int n = 1; n <= kPictures; ++n) {
    // A picture is 14 header bytes and then one colour byte per point, row by row. After ten zero
    // bytes come the largest x and y as two-byte values, low byte first: the last index 14, not
    // the size 15.
    std::string bytes(10, '\0');
    bytes += static_cast<char>(kSize - 1);
    bytes += '\0';
    bytes += static_cast<char>(kSize - 1);
    bytes += '\0';
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // The distance is counted in steps along x and y from the centre (7, 7). Point (7, 0) is 7
        // steps away and gets the colour, corner (0, 0) is 14 away and stays 0, which is
        // transparent; 113 of the 225 points are filled.
        const int d = std::abs(x - kSize / 2) + std::abs(y - kSize / 2);
        bytes += static_cast<char>(d <= kSize / 2 ? 100 + n : 0);
      }
    }
    // The temporary stream closes at the end of this statement, so each file is complete before it
    // is loaded.
    std::ofstream(dir / (std::string("p") + std::to_string(n) + ".ep"), std::ios::binary) << bytes;
  }
  return dir;
}

struct Pictures {
  Pictures() : dir(WritePictures()), dos(dir, out, "") {
    InitSinTable(t);
    InitCosTable(t);
    D2DReset(d);
    D2DAllocate(d);
    for (int n = 1; n <= kPictures; ++n)
      D2DLoadPicture(d, dos, std::string("p") + std::to_string(n) + ".ep", n);
    // DrawCraft draws no picture for a Kind above PictureCount, so the count has to cover all
    // fifteen.
    d.PictureCount = kPictures;
  }
  // Members are constructed in the order they are declared, and dos takes dir and out: both must
  // stay above it.
  fs::path dir;
  std::ostringstream out;
  Dos dos;
  Dreh2D d;
  Tables t;
};

void BM_FrameDrawing(benchmark::State& state) {
  Pictures p;
  HeadlessBackend backend(true);
  PC pc(backend);
  Page back{};
  Page background{};
  ClearPage(background, 3);
  Clip clip{0, 0, BattleViewRight, ScreenHeight - 1};
  View view{0, 0};
  DrawState drawState;
  RandomGen rng;
  SeedRandom(rng, 1);
  std::array<Craft, MaxCrafts + 1> crafts{};
  for (int i = 1; i <= MaxCrafts; ++i) {
    Craft& c = crafts[i];
    c.X = Random(rng, 280);
    c.Y = Random(rng, 200);
    c.Heading = Random(rng, 361);
    // The remainder plus 1 stays within 1 to 15, so each craft goes through the turned-picture
    // branch and none is drawn as a projectile shape.
    c.Kind = static_cast<int16_t>(1 + i % kPictures);
    c.Side = static_cast<uint8_t>(1 + i % 2);
    c.Selected = static_cast<uint8_t>(i % 10 == 0 ? 1 : 0);
    // DrawCraft shows status bars while SinceHit is below 70, so every third craft gets them.
    c.SinceHit = static_cast<uint16_t>(i % 3 == 0 ? 10 : 100);
    c.Shield = 40;
    c.Hull = 70;
  }
  MouseRegs mouse{3, 0, 140, 100};
  Overlay overlay;
  FrameCounter frames;
  for (auto _ : state) {
    for (int i = 1; i <= MaxCrafts; ++i) {
      // Each ship turns one step per frame, which spreads the measured cost over the headings from
      // 0 to 360.
      crafts[i].Heading = crafts[i].Heading >= 360 ? 0 : crafts[i].Heading + 1;
      DrawCraft(back, crafts[i], clip, view, drawState, p.d, p.t, rng);
    }
    DrawStatusOverlay(back, clip, 1234, FrameRate(frames, pc), mouse, view, 1);
    DrawMouseCursor(back, clip, overlay, mouse);
    // The finished page goes to the screen before the background wipes it for the next frame; the
    // other way round, the ships would not be shown.
    CopyPage(pc, back, ScreenPage(pc));
    CopyPage(pc, background, back);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());  // frames per second
}
BENCHMARK(BM_FrameDrawing)->Unit(benchmark::kMicrosecond);

// Points per second: items are all stored points of the pictures drawn,
// transparent ones included; "drawn" counts the non-transparent ones.
void ReportPoints(benchmark::State& state, int64_t points, int64_t drawn) {
  state.SetItemsProcessed(points);
  state.counters["drawn"] =
      benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kIsRate);
}

int64_t DrawnPoints(const Dreh2D& d, int n) {
  const int start = (*d.PictureStart)[n];
  // PictureMaxX and PictureMaxY hold last indices, so each needs 1 added: 14 and 14 give 225
  // points.
  const int count = ((*d.PictureMaxX)[n] + 1) * ((*d.PictureMaxY)[n] + 1);
  int64_t drawn = 0;
  for (int i = start; i < start + count; ++i)
    drawn += (*d.PointColour)[i] != 0;
  return drawn;
}

void BM_D2DDrawRotated(benchmark::State& state) {
  Pictures p;
  Page page{};
  const Clip clip{0, 0, BattleViewRight, ScreenHeight - 1};
  int angle = 0;
  int16_t spanX = 0;
  int16_t spanY = 0;
  std::array<int64_t, kPictures + 1> drawnOf{};
  for (int n = 1; n <= kPictures; ++n)
    drawnOf[n] = DrawnPoints(p.d, n);
  int64_t drawn = 0;
  for (auto _ : state) {
    // Angles 0 to 14 draw pictures 1 to 15 and angle 15 starts again at 1, so a picture is timed
    // only at every fifteenth angle.
    const int picture = 1 + angle % kPictures;
    D2DDrawRotated(p.d, p.t, clip, 140.0, 100.0, angle, picture, spanX, spanY, page);
    angle = angle == 360 ? 0 : angle + 1;
    drawn += drawnOf[picture];
    benchmark::DoNotOptimize(spanX);
    benchmark::ClobberMemory();
  }
  ReportPoints(state, static_cast<int64_t>(state.iterations()) * kSize * kSize, drawn);
}
BENCHMARK(BM_D2DDrawRotated);

#ifdef KESTROM_DATA_DIR
// The game's own fifteen ship pictures, each at every angle, in the view.
void BM_D2DDrawRotatedGamePictures(benchmark::State& state) {
  std::ostringstream out;
  Dos dos(KESTROM_DATA_DIR, out, "");
  Dreh2D d;
  Tables t;
  InitSinTable(t);
  InitCosTable(t);
  D2DReset(d);
  D2DAllocate(d);
  for (int n = 1; n <= kPictures; ++n) {
    const std::string name = (n < 10 ? "ep\\ship0" : "ep\\ship") + std::to_string(n) + ".ep";
    D2DLoadPicture(d, dos, name, n);
  }
  std::array<int64_t, kPictures + 1> drawnOf{};
  for (int n = 1; n <= kPictures; ++n)
    drawnOf[n] = DrawnPoints(d, n);
  Page page{};
  const Clip clip{0, 0, BattleViewRight, ScreenHeight - 1};
  int angle = 0;
  int16_t spanX = 0;
  int16_t spanY = 0;
  int64_t points = 0;
  int64_t drawn = 0;
  for (auto _ : state) {
    const int picture = 1 + angle % kPictures;
    D2DDrawRotated(d, t, clip, 140.0, 100.0, angle, picture, spanX, spanY, page);
    angle = angle == 360 ? 0 : angle + 1;
    // These pictures may differ in size, so the points are added up picture by picture instead of
    // taken as iterations times a fixed size.
    points += ((*d.PictureMaxX)[picture] + 1) * ((*d.PictureMaxY)[picture] + 1);
    drawn += drawnOf[picture];
    benchmark::DoNotOptimize(spanX);
    benchmark::ClobberMemory();
  }
  ReportPoints(state, points, drawn);
}
BENCHMARK(BM_D2DDrawRotatedGamePictures);
#endif

}  // namespace
