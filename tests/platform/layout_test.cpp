#include "platform/layout.h"

#include <gtest/gtest.h>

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

}  // namespace
