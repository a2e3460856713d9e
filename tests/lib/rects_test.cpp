/*
 * Checks rectangles used as mouse targets and as drawn borders; both their corners belong to them.
 */
#include "lib/rects.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace {

TEST(SetRect, StoresTheCornersInOrder) {
  Rect r;
  SetRect(300, 170, 316, 186, r);
  EXPECT_EQ(r.X1, 300);
  EXPECT_EQ(r.Y1, 170);
  EXPECT_EQ(r.X2, 316);
  EXPECT_EQ(r.Y2, 186);
}

TEST(MouseInRect, TheCornersAreInclusive) {
  Rect button;
  SetRect(300, 170, 316, 186, button);
  struct Case {
    uint16_t x, y;
    bool inside;
  };
  const Case cases[] = {{300, 170, true},  {316, 186, true},  {308, 178, true},  {299, 170, false},
                        {317, 180, false}, {305, 169, false}, {305, 187, false}, {0, 0, false}};
  for (const Case& c : cases) {
    // The mouse position is compared as it stands, without halving, so the rectangle must use the
    // same units as the registers.
    MouseRegs m;
    m.MouseCX = c.x;
    m.MouseDX = c.y;
    EXPECT_EQ(MouseInRect(m, button), c.inside) << c.x << ", " << c.y;
  }
}

TEST(DrawRect, DrawsTheBorderAndNothingInside) {
  Rect button;
  SetRect(300, 170, 316, 186, button);
  Page page{};
  DrawRect(Clip{}, 26, page, button);
  std::vector<fixture::PixelAt> expected;
  // Going row by row gives the order of PixelsOf, so no sorting is needed. The square is 17 pixels
  // wide, and its border has 4 * 17 - 4 = 64.
  for (int y = 170; y <= 186; ++y) {
    for (int x = 300; x <= 316; ++x) {
      if (x == 300 || x == 316 || y == 170 || y == 186) expected.push_back({x, y, 26});
    }
  }
  EXPECT_EQ(fixture::PixelsOf(page), expected);
  EXPECT_EQ(expected.size(), 64u);
}

}  // namespace
