// D2DDrawRotated against a plain reading of its algorithm: every point of the
// picture from the six stores, the degree conversion and both roundings per
// point, transparent points turned like the others and skipped at the write.
// The drawing itself works from the prepared list of visible points; both must
// give the same page, byte for byte, and the same spans.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "draw/view.h"
#include "math/angles.h"
#include "math/random.h"
#include "math/round.h"
#include "math/tables.h"
#include "sprites/dreh2d.h"
#include "sprites/picture_store.h"
#include "support/fixture.h"

namespace {

// nearest(v) of the algorithm: the nearest whole number, an exact half to the even one.
int64_t Nearest(double v) {
  return static_cast<int64_t>(std::nearbyint(v));
}

int16_t Word(int64_t v) {
  return static_cast<int16_t>(static_cast<uint16_t>(v));
}

void PlainPixel(const Clip& c, int16_t x, int16_t y, uint8_t colour, Page& page) {
  const auto ux = static_cast<uint16_t>(x);
  const auto uy = static_cast<uint16_t>(y);
  if (ux > c.ClipRight || uy > c.ClipBottom || ux < c.ClipLeft || uy < c.ClipTop) return;
  page[static_cast<size_t>(uy) * ScreenWidth + ux] = colour;
}

// The algorithm as written, for positions that fit the 64-bit step.
void PlainDrawRotated(const Dreh2D& d, const Tables& t, const Clip& clip, double x, double y,
                      int angle, int picture, int16_t& spanX, int16_t& spanY, Page& page) {
  int16_t minX = Word(Nearest(x));
  int16_t maxX = minX;
  int16_t minY = Word(Nearest(y));
  int16_t maxY = minY;
  int i = (*d.PictureStart)[picture];
  const int count = ((*d.PictureMaxX)[picture] + 1) * ((*d.PictureMaxY)[picture] + 1);
  for (int n = 0; n < count; ++n, ++i) {
    int64_t deg = Nearest(RadToDeg((*d.PointAngle)[i]) + angle);
    if (deg > 360) deg -= 360;
    const int16_t px = Word(Nearest(x + t.SinTable[deg] * (*d.PointRadius)[i]));
    const int16_t py = Word(Nearest(y + t.CosTable[deg] * (*d.PointRadius)[i]));
    const uint8_t colour = (*d.PointColour)[i];
    if (colour != 0) {
      PlainPixel(clip, px, py, colour, page);
      if (px < minX) minX = px;
      if (py < minY) minY = py;
      if (px > maxX) maxX = px;
      if (py > maxY) maxY = py;
    }
  }
  spanX = Word(maxX - minX);
  spanY = Word(maxY - minY);
}

using Store = PictureStore;

// A picture of random size and colours, about a third of it transparent.
int LoadRandomPicture(Store& s, RandomGen& rng, int largest) {
  const int w = 1 + Random(rng, largest);
  const int h = 1 + Random(rng, largest);
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
  for (auto& p : pixels)
    p = static_cast<uint8_t>(Random(rng, 3) == 0 ? 0 : 1 + Random(rng, 255));
  return s.Load(w, h, pixels);
}

// A picture whose pixels, row by row, have the colours 1, 2, 3, ...
int LoadCountingPicture(Store& s, int w, int h) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w * h));
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>(1 + i);
  return s.Load(w, h, pixels);
}

// Draws picture n at every angle 0..360 at each position with both drawings,
// each into its own copy of one busy page, and compares pages and spans.
void ExpectSameAsPlain(const Store& s, int n, const std::vector<std::pair<double, double>>& at,
                       const Clip& clip) {
  Page background{};
  for (size_t i = 0; i < background.size(); ++i)
    background[i] = static_cast<uint8_t>(i * 7 + i / ScreenWidth);
  for (const auto& [x, y] : at) {
    for (int angle = 0; angle <= 360; ++angle) {
      Page plain = background;
      Page drawn = background;
      int16_t plainX = -1;
      int16_t plainY = -1;
      int16_t spanX = -2;
      int16_t spanY = -2;
      PlainDrawRotated(s.d, s.t, clip, x, y, angle, n, plainX, plainY, plain);
      D2DDrawRotated(s.d, s.t, clip, x, y, angle, n, spanX, spanY, drawn);
      ASSERT_EQ(spanX, plainX) << "picture " << n << " at " << x << ", " << y << " angle " << angle;
      ASSERT_EQ(spanY, plainY) << "picture " << n << " at " << x << ", " << y << " angle " << angle;
      ASSERT_TRUE(drawn == plain) << "picture " << n << " at " << x << ", " << y << " angle "
                                  << angle;
    }
  }
}

// Whole, fractional and half-pixel positions, inside, across the edges of the
// view and far outside it, and some so far out that the 16-bit words wrap.
std::vector<std::pair<double, double>> Positions(RandomGen& rng) {
  std::vector<std::pair<double, double>> at = {
      {140.0, 100.0},    {140.5, 99.5},      {-0.5, 0.5},   {279.5, 199.5},
      {3.0, 197.0},      {-20.0, 90.0},      {300.0, -8.5}, {65535.5, 100.0},
      {100.0, -65536.5}, {1e9 + 0.5, 17.25}, {3e15, 2.0},   {-3e15, 1e17}};
  for (int k = 0; k < 4; ++k) {
    at.emplace_back(Random(rng, 400) - 60 + Random(rng, 1000) / 1000.0,
                    Random(rng, 300) - 50 + Random(rng, 1000) / 1000.0);
  }
  return at;
}

// Centres on whole pixels, where the stamps draw: every parity of x and y,
// wholly inside the view, across each of its edges, wholly outside it, at the
// stamps' limit of 32000 and just beyond it.
const std::vector<std::pair<double, double>> kWholePositions = {
    {140.0, 100.0}, {141.0, 100.0}, {140.0, 101.0},      {141.0, 101.0},      {0.0, 0.0},
    {1.0, 199.0},   {279.0, 198.0}, {-7.0, 3.0},         {285.0, -6.0},       {150.0, 205.0},
    {-90.0, 50.0},  {99.0, 400.0},  {32000.0, -32000.0}, {-31999.0, 31999.0}, {32001.0, 5.0}};

TEST(D2DDrawRotated, RandomPicturesDrawLikeThePlainAlgorithm) {
  Store s("d2d-rotated-random");
  RandomGen rng;
  SeedRandom(rng, 2024);
  const Clip view{0, 0, BattleViewRight, ScreenHeight - 1};
  for (int k = 0; k < 10; ++k) {
    const int n = LoadRandomPicture(s, rng, 24);
    ExpectSameAsPlain(s, n, Positions(rng), view);
    if (k < 4) ExpectSameAsPlain(s, n, kWholePositions, view);
  }
}

TEST(D2DDrawRotated, OtherClipWindowsDrawLikeThePlainAlgorithm) {
  Store s("d2d-rotated-clips");
  RandomGen rng;
  SeedRandom(rng, 77);
  const int n = LoadRandomPicture(s, rng, 30);
  const std::vector<std::pair<double, double>> at = {{10.0, 10.0}, {2.5, 3.5}, {315.0, 195.0}};
  for (const Clip& clip : {Clip{0, 0, ScreenWidth - 1, ScreenHeight - 1}, Clip{-5, -3, 12, 9},
                           Clip{6, 4, 5, 100}, Clip{0, 0, 0, 0}, Clip{4, 6, 20, 12}}) {
    ExpectSameAsPlain(s, n, at, clip);
    ExpectSameAsPlain(s, n, {{10.0, 9.0}, {13.0, 4.0}, {316.0, 195.0}}, clip);
  }
}

// The game's ships are turned ahead at nearly every angle, for every parity
// of the centre, so that the comparisons draw them from their stamps.
TEST(D2DDrawRotated, GamePicturesAreStampedAndDrawLikeThePlainAlgorithm) {
  const std::filesystem::path data = fixture::GameDataCopy("d2d-rotated-game");
  std::ostringstream out;
  Dos dos(data, out, "");
  Store s("d2d-rotated-game-store");
  LogModule logs;
  D2DLoadDirectory(s.d, dos, logs, "kestrom.log");
  const Clip view{0, 0, BattleViewRight, ScreenHeight - 1};
  for (int n = 1; n <= s.d.PictureCount; ++n) {
    ASSERT_TRUE((*s.d.DrawLists)[n].Turned) << "picture " << n;
    int stamped = 0;
    for (const D2DTurnings& turnings : (*s.d.Turnings)[n]) {
      for (const D2DTurning& turning : turnings)
        stamped += turning.Whole;
    }
    EXPECT_GE(stamped, 4 * D2DAngles * 95 / 100) << "picture " << n;
    ExpectSameAsPlain(
        s, n, {{140.0, 100.0}, {7.0, 193.0}, {60.5, 33.5}, {141.0, 4.0}, {276.0, 99.0}}, view);
  }
}

// An offset exactly a half off a whole number goes to whichever neighbour
// gives an even pixel: at a sine of 1/2, the points 1 and 3 pixels from the
// centre of a 7 x 7 picture have such offsets, and the stamps differ by the
// centre's parity.
TEST(D2DDrawRotated, HalfOffsetsGiveAStampForEachParityOfTheCentre) {
  Store s("d2d-rotated-parity");
  const int n = LoadCountingPicture(s, 7, 7);
  const D2DTurnings& at30 = (*s.d.Turnings)[n][30];
  for (const D2DTurning& turning : at30)
    ASSERT_TRUE(turning.Whole);
  EXPECT_NE(at30[0].Stamp, at30[1].Stamp);
  EXPECT_NE(at30[0].Stamp, at30[2].Stamp);
  const D2DTurnings& at31 = (*s.d.Turnings)[n][31];
  EXPECT_EQ(at31[0].Stamp, at31[3].Stamp);
  ExpectSameAsPlain(s, n, kWholePositions, Clip{0, 0, BattleViewRight, ScreenHeight - 1});
}

// Pictures too large to stamp, and pictures loaded once the stamps' store is
// full, are drawn point by point as before.
TEST(D2DDrawRotated, PicturesWithoutStampsDrawLikeThePlainAlgorithm) {
  Store s("d2d-rotated-unstamped");
  RandomGen rng;
  SeedRandom(rng, 31);
  std::vector<uint8_t> tall(3 * 210);
  for (auto& p : tall)
    p = static_cast<uint8_t>(1 + Random(rng, 255));
  const int large = s.Load(3, 210, tall);  // points 104 pixels from the centre
  EXPECT_FALSE((*s.d.DrawLists)[large].Turned);
  s.d.StampsUsed = D2DStampBytes - 1000;  // room for a few stamps only
  const int late = LoadRandomPicture(s, rng, 20);
  int stamped = 0;
  for (const D2DTurnings& turnings : (*s.d.Turnings)[late])
    stamped += turnings[0].Whole;
  EXPECT_GT(stamped, 0);
  EXPECT_LT(stamped, D2DAngles / 2);
  for (int n : {large, late})
    ExpectSameAsPlain(s, n, {{140.0, 100.0}, {141.0, 3.0}, {20.0, 20.0}},
                      Clip{0, 0, BattleViewRight, ScreenHeight - 1});
}

// The double nearest to the angle whose degrees are exactly `degrees`, or the
// nearest there is.
double RadiansFor(double degrees) {
  double a = degrees / 57.29577951308232;
  double best = a;
  for (int step = 0; step < 64; ++step) {
    if (std::fabs(RadToDeg(a) - degrees) < std::fabs(RadToDeg(best) - degrees)) best = a;
    if (RadToDeg(a) == degrees) return a;
    a = RadToDeg(a) < degrees ? std::nextafter(a, 10.0) : std::nextafter(a, -10.0);
  }
  return best;
}

// Points whose angle lies on or next to a half degree: the sum with the
// turning angle rounds half to even, so these are worked out in full.
TEST(D2DDrawRotated, AnglesOnAndNextToHalfDegreesRoundLikeThePlainAlgorithm) {
  Store s("d2d-rotated-halves");
  const int n = LoadCountingPicture(s, 9, 7);
  const int start = (*s.d.PictureStart)[n];
  int exactHalves = 0;
  for (int i = 0; i < 63; ++i) {
    const double degrees = 3.5 + 5.0 * i;
    double a = RadiansFor(degrees);
    if (i % 3 == 1) a = std::nextafter(a, 10.0);
    if (i % 3 == 2) a = std::nextafter(a, -10.0);
    exactHalves += RadToDeg(a) == degrees;
    (*s.d.PointAngle)[start + i] = a;
  }
  EXPECT_GT(exactHalves, 0);
  D2DPrepareDrawing(s.d, n);
  EXPECT_TRUE((*s.d.DrawLists)[n].AnyNoDegree);
  ExpectSameAsPlain(s, n, {{140.0, 100.0}, {140.5, 100.5}, {51.25, 7.75}},
                    Clip{0, 0, BattleViewRight, ScreenHeight - 1});
}

// Points loaded over those of an earlier picture (after a reset) change what
// that picture draws: it is drawn from the stores as they now are.
TEST(D2DDrawRotated, APictureLoadedOverAnotherLeavesTheOtherDrawingFromTheStores) {
  Store s("d2d-rotated-overlap");
  RandomGen rng;
  SeedRandom(rng, 9);
  const int first = LoadRandomPicture(s, rng, 12);
  D2DReset(s.d);
  const int second = LoadRandomPicture(s, rng, 12);
  EXPECT_FALSE((*s.d.DrawLists)[first].Ready && (*s.d.DrawLists)[second].Ready &&
               (*s.d.PictureStart)[first] == (*s.d.PictureStart)[second]);
  ExpectSameAsPlain(s, first, {{100.0, 100.0}}, Clip{0, 0, BattleViewRight, ScreenHeight - 1});
  ExpectSameAsPlain(s, second, {{100.0, 100.0}}, Clip{0, 0, BattleViewRight, ScreenHeight - 1});
}

}  // namespace
