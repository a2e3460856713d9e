/*
 * Checks which pixels lines cover, for whole-number and for real coordinates. The tests draw on an
 * empty page and compare it with a list of points, which Pixels colours and sorts. The real
 * version is also checked for its rounding, its cut to 16 bits and its stop on values out of
 * range.
 */
#include "lib/lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "draw/view.h"
#include "shell/dos.h"
#include "support/fixture.h"

namespace {

using fixture::PixelAt;

struct Point {
  int X, Y;
};

// The points are listed in the order in which the line walks them, so they need sorting before
// they can be compared with a page.
std::vector<PixelAt> Pixels(const std::vector<Point>& points, uint8_t c) {
  std::vector<PixelAt> p;
  for (const Point& q : points)
    p.push_back({q.X, q.Y, c});
  return fixture::Sorted(p);
}

TEST(DrawLine, BresenhamPixelsFromTheFirstEndToTheSecond) {
  struct Case {
    int16_t x1, y1, x2, y2;
    std::vector<Point> pixels;
  };
  // For (0, 0) to (4, 2), d starts at 2 * 2 - 4 = 0, so the first step is diagonal. That takes 4
  // from d, the next step is straight and brings it back to 0, and the pattern repeats.
  const Case cases[] = {
      {10, 10, 10, 10, {{10, 10}}},
      // At d = 0 the diagonal step is taken.
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      // The same rule from the other end covers other pixels.
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
      {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {1, 3, 0, 0, {{1, 3}, {1, 2}, {0, 1}, {0, 0}}},
      {5, 5, 8, 2, {{5, 5}, {6, 4}, {7, 3}, {8, 2}}},
      {3, 7, 3, 4, {{3, 7}, {3, 6}, {3, 5}, {3, 4}}},
      // A negative end is outside the window (it arrives as 65535) but still walked.
      {-2, 5, 1, 5, {{0, 5}, {1, 5}}},
  };
  const Clip clip{};
  for (const Case& c : cases) {
    Page page{};
    DrawLine(clip, c.x1, c.y1, c.x2, c.y2, 42, page);
    EXPECT_EQ(fixture::PixelsOf(page), Pixels(c.pixels, 42))
        << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST(DrawLine, PixelsOutsideTheClipWindowAreDropped) {
  const Clip play{0, 0, BattleViewRight, ScreenHeight - 1};
  Page page{};
  DrawLine(play, 270, 5, 290, 5, 9, page);
  // The window ends at column 279, so ten of the 21 pixels remain.
  std::vector<Point> expected;
  for (int x = 270; x <= BattleViewRight; ++x)
    expected.push_back({x, 5});
  EXPECT_EQ(fixture::PixelsOf(page), Pixels(expected, 9));
}

TEST(DrawLineReal, RoundsHalvesAwayFromZeroAndKeepsTheLow16Bits) {
  struct Case {
    double x1, y1, x2, y2;
    std::vector<Point> pixels;
  };
  // Rounding comes before the line is walked: in the second case the ends become (0, 2) and (3,
  // 1), though 1.5 and 1.49 differ by only a hundredth.
  const Case cases[] = {
      {0.5, 0, 2.5, 0, {{1, 0}, {2, 0}, {3, 0}}},
      {0.49, 1.5, 2.51, 1.49, {{0, 2}, {1, 2}, {2, 1}, {3, 1}}},
      // -0.5 starts at -1: the line (-1, 0) - (1, 2) is diagonal.
      {-0.5, 0, 1, 2, {{0, 1}, {1, 2}}},
      // 65541 keeps its low 16 bits, 5.
      {65541, 3, 65543, 3, {{5, 3}, {6, 3}, {7, 3}}},
  };
  const Clip clip{};
  for (const Case& c : cases) {
    Page page{};
    DrawLineReal(clip, c.x1, c.y1, c.x2, c.y2, 7, page);
    EXPECT_EQ(fixture::PixelsOf(page), Pixels(c.pixels, 7)) << c.x1 << "," << c.y1;
  }
}

TEST(DrawLineReal, AValueBeyond32BitsIsRunTimeError207) {
  struct Case {
    double v;
    bool fails;
  };
  // The rounded value must fit a signed 32-bit integer: 2147483647.4 rounds down to the largest
  // one, while 2147483647.5 rounds to 2147483648 and fails.
  const Case cases[] = {{2147483647.4, false},
                        {2147483647.5, true},
                        {-2147483648.4, false},
                        {-2147483648.5, true},
                        {1e300, true}};
  const Clip clip{0, 0, -1, -1};  // nothing visible: only the stop matters here
  for (const Case& c : cases) {
    // The value takes each of the four places in turn, so a check left out for one coordinate
    // would be noticed.
    for (int which = 0; which < 4; ++which) {
      double v[4] = {0, 0, 0, 0};
      v[which] = c.v;
      Page page{};
      bool failed = false;
      try {
        DrawLineReal(clip, v[0], v[1], v[2], v[3], 1, page);
      } catch (const RunError& e) {
        EXPECT_EQ(e.Code, 207);
        failed = true;
      }
      EXPECT_EQ(failed, c.fails) << c.v << " as coordinate " << which;
    }
  }
}

}  // namespace
