/*
 * Checks how raw mouse input becomes button states, a click point and a selection box, mostly by
 * polling directly without running frames. Each poll is one reading: it sets the press and release
 * flags, counts how long a button is down and, while a box is being dragged, moves its second
 * corner. The number and order of polls is therefore part of what is tested. Box corners are
 * battle coordinates, the view's position plus the mouse's, and a box goes from none to dragging
 * to closed until BoxReset empties it.
 */
#include "ui/mousestate.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_game.h"

namespace {

using uitest::LeftButton;
using uitest::RightButton;
using uitest::UiGame;

void Poll(UiGame& u) {
  PollMouse(u.g().mouseState, u.g().mouse, u.pc(), u.g().view);
}

// A button held for n readings, then let go: the click rule lies between 9 and 10.
TEST(MouseState, ReleaseIsAClickBelowTenReadings) {
  struct Case {
    int readings;
    bool clicked;
  };
  for (const Case c : {Case{1, true}, Case{9, true}, Case{10, false}, Case{25, false}}) {
    UiGame u("click" + std::to_string(c.readings));
    // A reference, so each poll's result shows up here without fetching it again.
    const ButtonState& left = u.g().mouseState.Left;
    u.Press(LeftButton);
    for (int r = 1; r <= c.readings; ++r) {
      Poll(u);
      EXPECT_TRUE(left.Down);
      // The press flag lasts for the first reading only, while Down stays set.
      EXPECT_EQ(left.Pressed, r == 1) << r;
      EXPECT_FALSE(left.Released);
      EXPECT_FALSE(left.Clicked);
      EXPECT_EQ(left.HoldCount, r);
      EXPECT_EQ(left.Held, r >= 10) << "reading " << r;
    }
    u.Release(LeftButton);
    Poll(u);
    EXPECT_FALSE(left.Down);
    EXPECT_FALSE(left.Pressed);
    EXPECT_TRUE(left.Released);
    // The click is judged by the count reached before this reading, although the same poll sets
    // HoldCount back to 0.
    EXPECT_EQ(left.Clicked, c.clicked) << c.readings << " readings";
    EXPECT_FALSE(left.Held);
    EXPECT_EQ(left.HoldCount, 0);
    // One more poll must drop both flags, or a single release would be acted on twice.
    Poll(u);
    EXPECT_FALSE(left.Released);
    EXPECT_FALSE(left.Clicked);
  }
}

TEST(MouseState, ButtonsAreIndependent) {
  UiGame u("buttons");
  const MouseState& m = u.g().mouseState;
  u.Press(LeftButton);
  Poll(u);  // left down
  u.Press(RightButton);
  Poll(u);  // both down
  EXPECT_TRUE(m.Left.Down);
  EXPECT_FALSE(m.Left.Pressed);
  EXPECT_TRUE(m.Right.Pressed);
  // Each button keeps its own count, so the left one is a reading ahead of the right.
  EXPECT_EQ(m.Left.HoldCount, 2);
  EXPECT_EQ(m.Right.HoldCount, 1);
  u.Release(LeftButton);
  Poll(u);  // left released after 2, right still down
  EXPECT_TRUE(m.Left.Clicked);
  EXPECT_TRUE(m.Right.Down);
  EXPECT_FALSE(m.Right.Released);
  EXPECT_EQ(m.Right.HoldCount, 2);
  EXPECT_FALSE(m.Middle.Down);
  EXPECT_EQ(m.Middle.HoldCount, 0);
  u.Release(RightButton);
  Poll(u);
  EXPECT_TRUE(m.Right.Clicked);
  EXPECT_FALSE(m.Left.Released);
}

// The axes are compared separately, so the area is a square: (9, 9) is near although it is more
// than 12 pixels away, while (10, 0) is not.
TEST(MouseState, NearClickPointMeansAtMostNinePixelsOnBothAxes) {
  struct Case {
    int dx, dy;
    bool near;
  };
  const Case cases[] = {{0, 0, true},   {9, 9, true},    {-9, -9, true},  {10, 0, false},
                        {0, 10, false}, {-10, 0, false}, {0, -10, false}, {9, -10, false}};
  UiGame u("near");
  MouseState& m = u.g().mouseState;
  for (const Case& c : cases) {
    // The click point has to be set before the poll, which is what compares the mouse with it.
    SetClickPoint(m, 100, 100);
    u.Mouse(100 + c.dx, 100 + c.dy);
    Poll(u);
    EXPECT_EQ(m.NearClickPoint, c.near) << c.dx << ", " << c.dy;
  }
  // SetClickPoint makes the mouse near for the rest of the frame, wherever it is.
  u.Mouse(200, 10);
  Poll(u);
  EXPECT_FALSE(m.NearClickPoint);
  SetClickPoint(m, 100, 100);
  EXPECT_TRUE(m.NearClickPoint);
  // The next poll measures again from the real position and finds the mouse far away.
  Poll(u);
  EXPECT_FALSE(m.NearClickPoint);
}

TEST(MouseState, DriverHalfPixelsBecomeTheColumn) {
  struct Case {
    int driverX;
    uint16_t column;
  };
  UiGame u("column");
  for (const Case c :
       {Case{557, 278}, Case{556, 278}, Case{558, 279}, Case{1, 0}, Case{638, 319}}) {
    // Positions go straight to the driver because odd values are needed: 557 and 556 both halve to
    // column 278. The row is passed on unhalved.
    u.pc().Mouse().SetPosition(c.driverX, 77);
    Poll(u);
    EXPECT_EQ(u.g().mouse.MouseCX, c.column) << c.driverX;
    EXPECT_EQ(u.g().mouse.MouseDX, 77);
  }
}

TEST(MouseState, MouseInViewEndsAtTheClipWindow) {
  UiGame u("inview");
  for (int x : {0, 279, 280, 319}) {
    u.Mouse(x, 50);
    Poll(u);
    // Column 279 is still in the view; the right edge of the clip window is inclusive.
    EXPECT_EQ(MouseInView(u.g().mouse, u.g().vga.clip), x <= 279) << x;
  }
}

TEST(MouseState, BoxCallsFollowTheirStates) {
  UiGame u("boxstates");
  MouseState& m = u.g().mouseState;
  View& view = u.g().view;
  view = {1000, -500};
  u.Mouse(50, 60);
  Poll(u);
  BoxClose(m, u.g().mouse, view);  // no box: nothing
  EXPECT_EQ(m.BoxState, BoxNone);
  // The first corner is view plus mouse, 1000 + 50 = 1050 and -500 + 60 = -440, and the second
  // starts out at the same point.
  BoxStart(m, u.g().mouse, view);
  EXPECT_EQ(m.BoxState, BoxDragging);
  EXPECT_EQ(m.BoxX1, 1050);
  EXPECT_EQ(m.BoxY1, -440);
  EXPECT_EQ(m.BoxX2, 1050);
  EXPECT_EQ(m.BoxY2, -440);

  // The poll moves the second corner; a second start changes nothing.
  u.Mouse(20, 90);
  Poll(u);
  BoxStart(m, u.g().mouse, view);
  EXPECT_EQ(m.BoxX1, 1050);
  EXPECT_EQ(m.BoxX2, 1020);
  EXPECT_EQ(m.BoxY2, -410);
  // The mouse went left of the start, so the sorted edges swap the corners: 1020 becomes the left
  // and 1050 the right.
  EXPECT_EQ(m.BoxLeft, 1020);
  EXPECT_EQ(m.BoxRight, 1050);
  EXPECT_EQ(m.BoxTop, -440);
  EXPECT_EQ(m.BoxBottom, -410);

  u.Mouse(30, 95);
  Poll(u);
  // Closing takes a last reading of the corner, 1000 + 30 and -500 + 95, and then freezes it.
  BoxClose(m, u.g().mouse, view);
  EXPECT_EQ(m.BoxState, BoxClosed);
  EXPECT_EQ(m.BoxX2, 1030);
  EXPECT_EQ(m.BoxY2, -405);
  // Closed: neither the poll nor another close moves the corner.
  u.Mouse(200, 10);
  Poll(u);
  BoxClose(m, u.g().mouse, view);
  EXPECT_EQ(m.BoxX2, 1030);
  // A closed box cannot be started again; BoxReset has to come first.
  BoxStart(m, u.g().mouse, view);
  EXPECT_EQ(m.BoxX1, 1050);

  SetClickPoint(m, 5, 6);
  // The reset clears the state and the click point but leaves the old corners in place, so they
  // mean nothing while BoxState is BoxNone.
  BoxReset(m);
  EXPECT_EQ(m.BoxState, BoxNone);
  EXPECT_EQ(m.ClickPointX, -1);
  EXPECT_EQ(m.ClickPointY, -1);
  EXPECT_EQ(m.BoxX1, 1050);
  EXPECT_EQ(m.BoxX2, 1030);
}

TEST(MouseState, SortedBoxKeepsTheLowSixteenBits) {
  UiGame u("lowbits");
  MouseState& m = u.g().mouseState;
  m.BoxX1 = -40000;  // low 16 bits: 25536
  m.BoxX2 = 10;
  m.BoxY1 = 70000;  // low 16 bits: 4464
  m.BoxY2 = -3;
  // No box is being dragged, so the poll leaves the corners alone but still sorts them. The cut to
  // 16 bits comes first: -40000 + 65536 = 25536 ends up on the right although -40000 is the
  // smaller number. The low bits are read as signed, which keeps -3 as it is.
  Poll(u);
  EXPECT_EQ(m.BoxLeft, 10);
  EXPECT_EQ(m.BoxRight, 25536);
  EXPECT_EQ(m.BoxTop, -3);
  EXPECT_EQ(m.BoxBottom, 4464);
}

TEST(MouseState, DrawBoxOutlinesTheScreenCorners) {
  UiGame u("drawbox");
  MouseState& m = u.g().mouseState;
  const View view{100, 50};
  m.BoxX1 = 115;  // screen (15, 24) to (10, 20)
  // The first corner is the lower right one, and no poll has sorted the edges, so DrawBox must put
  // the raw corners in order itself.
  m.BoxY1 = 74;
  m.BoxX2 = 110;
  m.BoxY2 = 70;
  ClearPage(u.page(), 0);
  DrawBox(m, view, u.g().vga.clip, 30, u.page());
  for (int y = 15; y < 30; ++y) {
    for (int x = 5; x < 20; ++x) {
      const bool edge = (x == 10 || x == 15) && y >= 20 && y <= 24;
      const bool topBottom = (y == 20 || y == 24) && x >= 10 && x <= 15;
      // Scanning past the outline also catches stray pixels outside it and any filling inside.
      EXPECT_EQ(u.Pixel(x, y), edge || topBottom ? 30 : 0) << x << ", " << y;
    }
  }
}

TEST(MouseState, InitEmptiesTheBox) {
  MouseState m;
  m.BoxX1 = m.BoxY1 = m.BoxX2 = m.BoxY2 = 9;
  m.BoxState = BoxClosed;
  MouseStateInit(m);
  EXPECT_EQ(m.BoxState, BoxNone);
  // The corners joined by OR give 0 only if all four are 0.
  EXPECT_EQ(m.BoxX1 | m.BoxY1 | m.BoxX2 | m.BoxY2, 0);
}

}  // namespace
