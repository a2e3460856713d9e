#include "platform/session/layout.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct ScaleCase {
  int AreaW, AreaH;
  bool Aspect;
  int Scale;
};

TEST(Layout, TheDefaultScaleIsTheLargestWholeOneThatFits) {
  const ScaleCase cases[] = {
      {1280, 1024, true, 4},   // 1280 x 960
      {1920, 1080, true, 4},   // 1280 x 960; 5 would need 1200 rows
      {1920, 1080, false, 5},  // 1600 x 1000 with square pixels
      {1279, 1024, true, 3},  {800, 600, true, 2}, {300, 200, true, 1},  // never below 1
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(FittingScale(c.AreaW, c.AreaH, c.Aspect), c.Scale)
        << c.AreaW << " x " << c.AreaH << " aspect " << c.Aspect;
  }
  EXPECT_EQ(ScaledPicture(3, true), (PictureRect{0, 0, 960, 720}));
  EXPECT_EQ(ScaledPicture(3, false), (PictureRect{0, 0, 960, 600}));
}

TEST(Layout, AScaleAskedForIsKeptOnlyWhileItsWindowFits) {
  const struct {
    int Asked, AreaW, AreaH;
    bool Aspect;
    int Scale;
  } cases[] = {
      {16, 1280, 1024, true, 4},  // 5120 x 3840 would not fit
      {3, 1280, 1024, true, 3},  {4, 1280, 1024, true, 4}, {5, 1600, 1000, false, 5},
      {5, 1600, 999, false, 4},  {2, 300, 200, true, 1},  // the smallest window, whatever fits
      {1, 300, 200, false, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleThatFits(c.Asked, c.AreaW, c.AreaH, c.Aspect), c.Scale)
        << c.Asked << " in " << c.AreaW << " x " << c.AreaH << " aspect " << c.Aspect;
  }
}

struct FitCase {
  int OutW, OutH;
  bool Aspect;
  PictureRect Picture;
};

TEST(Layout, AResizedWindowKeepsThePicturesShapeWithBlackBorders) {
  const FitCase cases[] = {
      {960, 720, true, {0, 0, 960, 720}},        // exactly the shape
      {1000, 720, true, {20, 0, 960, 720}},      // wider: borders left and right
      {960, 800, true, {0, 40, 960, 720}},       // taller: borders above and below
      {1920, 1080, true, {240, 0, 1440, 1080}},  // fullscreen on a wide monitor
      {640, 480, false, {0, 40, 640, 400}},      // square pixels
      {333, 250, true, {0, 0, 333, 250}},        // 333 x 249.75 rounds to the nearest row
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitPicture(c.OutW, c.OutH, c.Aspect), c.Picture)
        << c.OutW << " x " << c.OutH << " aspect " << c.Aspect;
  }
}

TEST(Layout, TheHostPointerPointsAtTheSpotOfThePictureUnderIt) {
  const PictureRect scale3{0, 0, 960, 720};
  const PictureRect bordered{160, 60, 960, 600};  // square pixels in a 1280 x 720 output
  const struct {
    PictureRect Shown;
    int X, Y;
    std::optional<DriverSpot> Spot;
  } cases[] = {
      {scale3, 0, 0, DriverSpot{0, 0}},
      {scale3, 480, 360, DriverSpot{320, 100}},  // the middle: column 160, row 100
      {scale3, 959, 719, DriverSpot{639, 199}},
      {scale3, 2, 3, DriverSpot{1, 0}},  // a host pixel is two thirds of a column
      {scale3, 960, 10, std::nullopt},
      {scale3, -1, 10, std::nullopt},
      {bordered, 159, 100, std::nullopt},  // the black border
      {bordered, 160, 60, DriverSpot{0, 0}},
      {bordered, 640, 360, DriverSpot{320, 100}},
      {bordered, 1119, 659, DriverSpot{639, 199}},
      {bordered, 640, 660, std::nullopt},
      {PictureRect{0, 0, 0, 0}, 0, 0, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SpotUnder(c.Shown, c.X, c.Y), c.Spot) << c.X << ", " << c.Y;

  // The host pixel of a spot lies in that spot's screen pixel, so the host
  // pointer put there points back at the same pixel.
  for (const PictureRect& shown : {scale3, bordered, PictureRect{0, 0, 320, 240}}) {
    for (DriverSpot spot : {DriverSpot{0, 0}, DriverSpot{321, 100}, DriverSpot{638, 199}}) {
      std::optional<DriverSpot> back =
          SpotUnder(shown, HostPixelOf(shown, spot).X, HostPixelOf(shown, spot).Y);
      ASSERT_TRUE(back);
      EXPECT_EQ(back->X / 2, spot.X / 2);
      EXPECT_EQ(back->Y, spot.Y);
    }
  }
}

}  // namespace
