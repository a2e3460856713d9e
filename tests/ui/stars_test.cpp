#include "ui/stars.h"

#include <gtest/gtest.h>

#include "math/round.h"
#include "tests/ui/ui_game.h"

namespace {

using uitest::LeftButton;
using uitest::UiGame;

constexpr Clip PlayClip{0, 0, BattleViewRight, ScreenHeight - 1};

TEST(Stars, MoveAgainstTheViewAndWrapByOnePeriod) {
  struct Case {
    double x, y;
    uint8_t colour;
    double vx, vy;
    double wantX, wantY;
  };
  const Case cases[] = {
      {1.0, 100.0, 8, 2.25, 0.0, 278.5, 100.0},     // 1 - 1.5 wraps to 278.5
      {279.5, 100.0, 8, 0.0, 0.0, 0.5, 100.0},      // past the right edge by half a pixel
      {50.0, 1.0, 8, 0.0, 2.25, 50.0, 198.5},       // 1 - 1.5 wraps to 198.5
      {50.0, 199.5, 8, 0.0, 0.0, 50.0, 0.5},        // past the bottom edge
      {100.0, 100.0, 1, -8.0, -8.0, 101.6, 101.6},  // the dimmest class: a fifth of the view
      {100.0, 100.0, 8, -8.0, -8.0, 100.0 + 16.0 / 3, 100.0 + 16.0 / 3},  // the brightest: 2/3
      {100.0, 100.0, 4, 8.0, 0.0, 100.0 - 16.0 / 7, 100.0},
      {279.0, 199.0, 5, 0.0, 0.0, 279.0, 199.0},  // on the last column and row: stays
  };
  for (const Case& c : cases) {
    Star s{c.x, c.y, c.colour};
    MoveStar(s, c.vx, c.vy, PlayClip);
    EXPECT_NEAR(s.x, c.wantX, 1e-12) << c.x << " colour " << int{c.colour};
    EXPECT_NEAR(s.y, c.wantY, 1e-12) << c.y << " colour " << int{c.colour};
  }
}

TEST(Stars, FirstMoveFoldsTheStarsRightOfTheView) {
  UiGame u("fold");
  RandomGen rng;
  SeedRandom(rng, 99);
  const Clip startClip{};  // 319 wide while the stars are made
  StarField& f = u.g().stars;
  std::array<double, StarCount + 1> before{};
  int right = 0;
  for (int i = 1; i <= StarCount; ++i) {
    InitStar(f.Stars[i], rng, startClip);
    before[i] = f.Stars[i].x;
    if (before[i] > 279) ++right;
  }
  EXPECT_GT(right, 0);
  u.Frame();  // the mouse rests in the middle: no scrolling
  for (int i = 1; i <= StarCount; ++i) {
    const double want = before[i] > 279 ? before[i] - 279 : before[i];
    EXPECT_EQ(f.Stars[i].x, want) << i;
    if (before[i] > 279) {
      EXPECT_GE(f.Stars[i].x, 1);
      EXPECT_LE(f.Stars[i].x, 40);
    }
  }
}

TEST(Stars, InitDrawsPositionThenColour) {
  RandomGen a, b;
  SeedRandom(a, 5);
  SeedRandom(b, 5);
  Star s;
  InitStar(s, a, Clip{});
  EXPECT_EQ(s.x, Random(b, 320));
  EXPECT_EQ(s.y, Random(b, 200));
  EXPECT_EQ(s.colour, Random(b, 8) + 1);
}

TEST(Stars, DrawnAtTheNearestPixelInsideTheClip) {
  UiGame u("drawstar");
  ClearPage(u.page(), 0);
  DrawStar(Star{10.5, 20.4, 5}, PlayClip, u.page());
  DrawStar(Star{279.5, 30.0, 6}, PlayClip, u.page());  // rounds to 280: outside
  EXPECT_EQ(u.Pixel(11, 20), 5);
  EXPECT_EQ(u.Pixel(10, 20), 0);
  EXPECT_EQ(u.Pixel(280, 30), 0);
  EXPECT_EQ(u.Pixel(279, 30), 0);
}

TEST(Stars, ViewScrollsEightPixelsAFrameAtTheEdges) {
  struct Case {
    int x, y;
    int dx, dy;
  };
  const Case cases[] = {{0, 100, -8, 0},  {319, 100, 8, 0}, {140, 0, 0, -8},  {140, 199, 0, 8},
                        {0, 0, -8, -8},   {319, 199, 8, 8}, {279, 100, 0, 0}, {1, 198, 0, 0},
                        {140, 100, 0, 0}, {318, 1, 0, 0}};
  for (const Case& c : cases) {
    UiGame u("edge" + std::to_string(c.x) + "_" + std::to_string(c.y));
    u.g().view = {-50, 70};
    u.Mouse(c.x, c.y);
    u.Frames(3);
    EXPECT_EQ(u.g().view.ViewX, -50 + 3 * c.dx) << c.x << ", " << c.y;
    EXPECT_EQ(u.g().view.ViewY, 70 + 3 * c.dy) << c.x << ", " << c.y;
  }
}

TEST(Stars, StarsStreamAgainstTheScroll) {
  UiGame u("stream");
  StarField& f = u.g().stars;
  f.Stars[1] = Star{100.0, 100.0, 8};
  f.Stars[2] = Star{100.0, 100.0, 1};
  u.Mouse(0, 0);
  u.Frame();
  EXPECT_EQ(f.ScrollX, -8.0);
  EXPECT_EQ(f.ScrollY, -8.0);
  EXPECT_NEAR(f.Stars[1].x, 100.0 + 16.0 / 3, 1e-12);
  EXPECT_NEAR(f.Stars[1].y, 100.0 + 16.0 / 3, 1e-12);
  EXPECT_NEAR(f.Stars[2].x, 101.6, 1e-12);
  // Each star is drawn where it stood before the frame's movement.
  EXPECT_EQ(u.Pixel(100, 100), 1);
  u.Frame();
  EXPECT_EQ(u.Pixel(105, 105), 8);
}

TEST(Stars, DragBoxKeepsItsWorldCornerWhileTheViewScrolls) {
  UiGame u("dragscroll");
  const int inside = u.Ship(1, 300, 120);  // off the screen when the drag begins
  const int behind = u.Ship(1, 90, 120);   // left of the anchor
  MouseState& m = u.g().mouseState;
  u.Mouse(100, 100);
  u.Press(LeftButton);
  u.Frame();
  u.Mouse(319, 150);  // the drag window holds the mouse at column 279
  for (int k = 1; k <= 5; ++k) {
    const int32_t viewBefore = u.g().view.ViewX;
    u.Frame();
    EXPECT_EQ(u.g().mouse.MouseCX, 279);
    EXPECT_EQ(m.BoxX1, 100);
    EXPECT_EQ(m.BoxY1, 100);
    EXPECT_EQ(m.BoxX2, 279 + viewBefore);
    EXPECT_EQ(u.g().view.ViewX, 8 * k);
    // The outline is drawn before the view moves: the anchor edge at the old view.
    EXPECT_EQ(u.Pixel(100 - viewBefore, 120), 30) << k;
    EXPECT_EQ(u.Pixel(100 - viewBefore, 99), 0) << k;
  }
  u.Release(LeftButton);
  u.Frame();
  EXPECT_EQ(m.BoxState, BoxNone);
  EXPECT_EQ(u.g().view.ViewX, 40);  // column 279 no longer scrolls without a box
  EXPECT_EQ(u.craft(inside).Selected, CraftSelected);
  EXPECT_EQ(u.craft(behind).Selected, CraftNotSelected);
}

TEST(Stars, FollowedCraftStaysInTheMiddleOfTheView) {
  UiGame u("follow");
  const int ship = u.Ship(1, 500, 300);
  Craft& c = u.craft(ship);
  c.Speed = 2.0;  // heading 90: along +x
  u.g().view = {400, 200};
  u.Keys(KeyFlagCtrl);
  u.Click(LeftButton, 100, 100);
  u.Keys(0);
  EXPECT_EQ(u.g().world.CameraMode, CameraFollow);
  EXPECT_EQ(u.g().world.CameraCraft, ship);
  EXPECT_EQ(u.g().view.ViewX, 360);
  EXPECT_EQ(u.g().view.ViewY, 200);
  u.Mouse(0, 0);  // an edge does not scroll while following
  for (int k = 1; k <= 3; ++k) {
    c.X += 2.0;
    c.Y += 0.5;
    u.Frame();
    EXPECT_NEAR(u.g().stars.ScrollX, 2.0, 1e-12);
    EXPECT_NEAR(u.g().stars.ScrollY, 0.0, 1e-12);
    EXPECT_EQ(c.X - u.g().view.ViewX, 140.0);
    EXPECT_EQ(u.g().view.ViewY, RoundAway(c.Y - 100));
  }
}

}  // namespace
