// The game's own scaling against SDL's: the software renderer stretching the
// screen as an ARGB8888 texture over the picture's rectangle of a surface,
// nearest, black around it, as the desktop backend draws where SDL draws on
// the CPU. Both must give the same surface, pixel for pixel, at every scale,
// aspect, window size and surface format.
#include "platform/desktop/scaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "math/random.h"
#include "sdl_reference.h"

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

SurfacePtr NewSurface(uint32_t format, int w, int h) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
}

std::vector<uint32_t> Pixels(const SDL_Surface& s) {
  std::vector<uint32_t> out;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s.pixels) +
                                                        static_cast<ptrdiff_t>(y) * s.pitch);
    out.insert(out.end(), row, row + s.w);
  }
  return out;
}

std::vector<uint32_t> SdlDrawn(uint32_t format, int w, int h, bool aspect, const Page& screen,
                               const ColourTable& colours) {
  RgbPicture pic;
  ScreenToRgb(screen, colours, pic);
  return ::SdlDrawn(format, w, h, aspect, pic);
}

struct Screen {
  Page Pixels{};
  ColourTable Colours{};
};

Screen RandomScreen(uint32_t seed) {
  RandomGen rng;
  SeedRandom(rng, seed);
  Screen s;
  for (auto& c : s.Colours)
    c = static_cast<uint8_t>(Random(rng, 64));
  for (auto& p : s.Pixels)
    p = static_cast<uint8_t>(Random(rng, 256));
  return s;
}

// A window's surface in the 4:3 shape, and the scaler that draws into it.
struct Window {
  Window(int w, int h)
      : W(w),
        H(h),
        Shown(FitPicture(w, h, true)),
        Surface(NewSurface(SDL_PIXELFORMAT_RGB888, w, h)) {}
  int W, H;
  PictureRect Shown;
  SurfacePtr Surface;
  SurfaceScaler Scaler;
};

struct Size {
  int W, H;
  bool Aspect;
};

// Every whole-number scale in both shapes, and windows resized to sizes that
// fit neither: wider, taller, odd, smaller than the screen.
std::vector<Size> WindowSizes() {
  std::vector<Size> sizes;
  for (int scale = 1; scale <= 16; ++scale) {
    for (bool aspect : {true, false}) {
      const PictureRect r = ScaledPicture(scale, aspect);
      sizes.push_back({r.W, r.H, aspect});
    }
  }
  const Size odd[] = {{321, 241, true},  {640, 479, true},  {1000, 700, true},  {1920, 1080, true},
                      {500, 1000, true}, {333, 777, false}, {1366, 768, false}, {2560, 1440, false},
                      {319, 199, false}, {100, 61, true},   {1281, 961, true},  {7, 5, false}};
  sizes.insert(sizes.end(), std::begin(odd), std::end(odd));
  return sizes;
}

TEST(Scaler, EveryScaleAspectAndWindowSizeLooksAsSdlDrawsIt) {
  const Screen s = RandomScreen(16);
  for (const Size& size : WindowSizes()) {
    SurfacePtr surface = NewSurface(SDL_PIXELFORMAT_RGB888, size.W, size.H);
    SurfaceScaler scaler;
    scaler.DrawScreen(*surface, FitPicture(size.W, size.H, size.Aspect), s.Pixels, s.Colours);
    ASSERT_TRUE(Pixels(*surface) ==
                SdlDrawn(SDL_PIXELFORMAT_RGB888, size.W, size.H, size.Aspect, s.Pixels, s.Colours))
        << size.W << " x " << size.H << " aspect " << size.Aspect;
  }
}

TEST(Scaler, OtherSurfaceFormatsLookAsSdlDrawsThem) {
  const Screen s = RandomScreen(5);
  for (uint32_t format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                          SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_RGBX8888}) {
    for (const Size& size : {Size{960, 720, true}, Size{1000, 700, true}, Size{640, 400, false}}) {
      SurfacePtr surface = NewSurface(format, size.W, size.H);
      ASSERT_TRUE(ScalableSurface(*surface));
      SurfaceScaler scaler;
      scaler.DrawScreen(*surface, FitPicture(size.W, size.H, size.Aspect), s.Pixels, s.Colours);
      ASSERT_TRUE(Pixels(*surface) ==
                  SdlDrawn(format, size.W, size.H, size.Aspect, s.Pixels, s.Colours))
          << SDL_GetPixelFormatName(format) << " " << size.W << " x " << size.H;
    }
  }
  // Surfaces of other depths are left to SDL.
  SurfacePtr narrow(SDL_CreateRGBSurfaceWithFormat(0, 64, 40, 16, SDL_PIXELFORMAT_RGB565));
  EXPECT_FALSE(ScalableSurface(*narrow));
}

// At a whole-number scale each screen column is widened by the scale exactly,
// and at 4:3 every row shows at least as often as the scale says.
TEST(StretchSources, WholeScalesWidenEveryColumnAlike) {
  for (int scale = 1; scale <= 16; ++scale) {
    const std::vector<int> columns = StretchSources(320, 320 * scale);
    for (int x = 0; x < 320 * scale; ++x)
      ASSERT_EQ(columns[static_cast<size_t>(x)], x / scale) << "scale " << scale << " column " << x;
    std::vector<int> shown(200);
    for (int row : StretchSources(200, 240 * scale))
      ++shown[static_cast<size_t>(row)];
    for (int y = 0; y < 200; ++y) {
      ASSERT_GE(shown[static_cast<size_t>(y)], scale) << "scale " << scale << " row " << y;
    }
  }
}

// One screen after another: each time the surface is what SDL draws for the
// new screen, only the band reported has changed, and an unchanged screen
// draws nothing.
TEST(Scaler, OnlyTheRowsThatChangedAreDrawnAndReported) {
  Window window(1000, 700);
  Screen s = RandomScreen(1);
  SurfaceScaler::Band band =
      window.Scaler.DrawScreen(*window.Surface, window.Shown, s.Pixels, s.Colours);
  EXPECT_EQ(band.W, window.W);
  EXPECT_EQ(band.H, window.H);

  struct Step {
    const char* What;
    int FirstRow, LastRow;  // rows of the screen changed; -1: none
    bool NewColours;
  };
  const Step steps[] = {{"one row", 57, 57, false},
                        {"the top and bottom rows", 0, 199, false},
                        {"nothing", -1, -1, false},
                        {"a band in the middle", 90, 110, false},
                        {"the colours", -1, -1, true}};
  RandomGen rng;
  SeedRandom(rng, 3);
  for (const Step& step : steps) {
    const std::vector<uint32_t> before = Pixels(*window.Surface);
    for (int y : {step.FirstRow, step.LastRow}) {
      if (y < 0) continue;
      for (int x = 0; x < 320; x += 1 + Random(rng, 9))
        s.Pixels[static_cast<size_t>(y * 320 + x)] ^= 0x5A;
    }
    if (step.NewColours) s.Colours[7 * 3 + 1] ^= 0x21;
    band = window.Scaler.DrawScreen(*window.Surface, window.Shown, s.Pixels, s.Colours);
    const std::vector<uint32_t> after = Pixels(*window.Surface);
    ASSERT_TRUE(after ==
                SdlDrawn(SDL_PIXELFORMAT_RGB888, window.W, window.H, true, s.Pixels, s.Colours))
        << step.What;
    for (int y = 0; y < window.H; ++y) {
      for (int x = 0; x < window.W; ++x) {
        if (x >= band.X && x < band.X + band.W && y >= band.Y && y < band.Y + band.H) continue;
        const size_t i = static_cast<size_t>(y * window.W + x);
        ASSERT_EQ(after[i], before[i])
            << step.What << ": " << x << ", " << y << " outside the band";
      }
    }
    if (step.FirstRow < 0 && !step.NewColours) {
      EXPECT_EQ(band.H, 0) << step.What;
    } else if (!step.NewColours) {
      const std::vector<int> rows = StretchSources(200, window.Shown.H);
      int top = window.Shown.H;
      int bottom = 0;
      for (int r = 0; r < window.Shown.H; ++r) {
        if (rows[static_cast<size_t>(r)] != step.FirstRow &&
            rows[static_cast<size_t>(r)] != step.LastRow)
          continue;
        top = std::min(top, r);
        bottom = r + 1;
      }
      EXPECT_EQ(band.Y, window.Shown.Y + top) << step.What;
      EXPECT_EQ(band.H, bottom - top) << step.What;
    }
  }
}

// The host's composed picture (the banner or the help card over the screen)
// is drawn in full, and the screen after it in full again.
TEST(Scaler, AComposedPictureAndTheScreenAfterItLookAsSdlDrawsThem) {
  Window window(960, 720);
  const Screen s = RandomScreen(8);
  window.Scaler.DrawScreen(*window.Surface, window.Shown, s.Pixels, s.Colours);
  RgbPicture pic;
  ScreenToRgb(s.Pixels, s.Colours, pic);
  FillRect(pic, 0, 92, 320, 15, Rgb(16, 20, 36));
  DrawHostText(pic, 100, 96, "PAUSED", Rgb(255, 255, 255));
  SurfaceScaler::Band band = window.Scaler.DrawPicture(*window.Surface, window.Shown, pic);
  EXPECT_EQ(band.H, window.H);
  ASSERT_TRUE(Pixels(*window.Surface) ==
              SdlDrawn(SDL_PIXELFORMAT_RGB888, window.W, window.H, true, pic));
  EXPECT_EQ(window.Scaler.Screen(), s.Pixels);
  band = window.Scaler.DrawScreen(*window.Surface, window.Shown, s.Pixels, s.Colours);
  EXPECT_EQ(band.H, window.H);
  ASSERT_TRUE(Pixels(*window.Surface) ==
              SdlDrawn(SDL_PIXELFORMAT_RGB888, window.W, window.H, true, s.Pixels, s.Colours));
}

}  // namespace
