// Touches on the picture as the game's mouse: taps, boxes, orders, edges.
#include "platform/web/touch.h"

#include <gtest/gtest.h>

namespace {

using Kind = TouchAction::Kind;

TouchAction Place(int x, int y) {
  return {Kind::Place, {x, y}, 0};
}
TouchAction Down(uint16_t bit) {
  return {Kind::Down, {}, bit};
}
TouchAction Up(uint16_t bit) {
  return {Kind::Up, {}, bit};
}
using Actions = std::vector<TouchAction>;

TEST(TouchPad, ATapPlacesTheCursorAndClicksTheLeftButtonThere) {
  TouchPad pad;
  EXPECT_EQ(pad.Start(0, {200, 100}, 1000), Actions{Place(200, 100)});
  ASSERT_TRUE(pad.LongPressDue());
  EXPECT_EQ(*pad.LongPressDue(), 1000 + TouchPad::LongPressMs);
  // A wobble smaller than a drag is still a tap, at the spot it came down.
  EXPECT_EQ(pad.Move(0, {204, 102}, 1100), Actions{});
  EXPECT_EQ(pad.End(0, 1150), (Actions{Place(200, 100), Down(1), Up(1)}));
  EXPECT_FALSE(pad.LongPressDue());
  EXPECT_EQ(pad.Tick(5000), Actions{});
}

TEST(TouchPad, ADragHoldsTheLeftButtonFromWhereItStartedToWhereItEnds) {
  TouchPad pad;
  pad.Start(3, {100, 50}, 0);
  EXPECT_EQ(pad.Move(3, {110, 58}, 100), (Actions{Place(100, 50), Down(1)}));
  EXPECT_FALSE(pad.LongPressDue());  // a drag never turns into an order
  EXPECT_EQ(pad.Move(3, {300, 150}, 900), Actions{Place(300, 150)});
  EXPECT_EQ(pad.End(3, 1000), Actions{Up(1)});
  // The next touch starts afresh.
  EXPECT_EQ(pad.Start(4, {20, 20}, 2000), Actions{Place(20, 20)});
}

TEST(TouchPad, ALongPressOrASecondFingerIsARightClickWhereTheFirstLies) {
  {
    TouchPad pad;
    pad.Start(0, {300, 120}, 0);
    EXPECT_EQ(pad.Tick(TouchPad::LongPressMs - 1), Actions{});
    EXPECT_EQ(pad.Tick(TouchPad::LongPressMs), (Actions{Place(300, 120), Down(2), Up(2)}));
    EXPECT_EQ(pad.Move(0, {400, 150}, 700), Actions{});  // nothing more until it is lifted
    EXPECT_EQ(pad.End(0, 800), Actions{});
  }
  {
    TouchPad pad;  // a touch that moves late comes as the long press first
    pad.Start(0, {300, 120}, 0);
    EXPECT_EQ(pad.Move(0, {340, 140}, 600), (Actions{Place(300, 120), Down(2), Up(2)}));
  }
  {
    TouchPad pad;
    pad.Start(1, {300, 120}, 0);
    EXPECT_EQ(pad.Start(2, {500, 20}, 80), (Actions{Place(300, 120), Down(2), Up(2)}));
    EXPECT_EQ(pad.End(2, 150), Actions{});
    EXPECT_EQ(pad.End(1, 160), Actions{});
    EXPECT_EQ(pad.Start(1, {10 * 2, 30}, 400), Actions{Place(20, 30)});  // idle again
  }
}

TEST(TouchPad, ASecondFingerDuringADragChangesNothing) {
  TouchPad pad;
  pad.Start(0, {100, 50}, 0);
  pad.Move(0, {140, 80}, 50);
  EXPECT_EQ(pad.Start(1, {400, 100}, 60), Actions{});
  EXPECT_EQ(pad.Move(1, {420, 110}, 70), Actions{});
  EXPECT_EQ(pad.End(1, 80), Actions{});
  EXPECT_EQ(pad.Move(0, {160, 90}, 90), Actions{Place(160, 90)});
  EXPECT_EQ(pad.End(0, 100), Actions{Up(1)});
}

TEST(TouchPad, ATouchAtAnEdgeHoldsTheCursorOnItAndLetsGoJustInside) {
  struct Case {
    DriverSpot At;
    DriverSpot Held;
    DriverSpot After;
  };
  const Case cases[] = {
      {{4, 100}, {0, 100}, {4, 100}},        // left
      {{636, 100}, {639, 100}, {636, 100}},  // right
      {{300, 2}, {300, 0}, {300, 2}},        // top
      {{300, 198}, {300, 199}, {300, 198}},  // bottom
      {{1, 0}, {0, 0}, {2, 1}},              // a corner: both ways
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.At.X << "," << c.At.Y);
    TouchPad pad;
    EXPECT_EQ(pad.Start(0, c.At, 0), Actions{Place(c.Held.X, c.Held.Y)});
    EXPECT_FALSE(pad.LongPressDue());  // held, it only scrolls
    EXPECT_EQ(pad.Tick(2000), Actions{});
    EXPECT_EQ(pad.End(0, 2100), Actions{Place(c.After.X, c.After.Y)});
  }
  TouchPad pad;  // a finger that slides off the edge takes the cursor with it
  pad.Start(0, {2, 100}, 0);
  EXPECT_EQ(pad.Move(0, {60, 100}, 10), Actions{Place(60, 100)});
  EXPECT_EQ(pad.Move(0, {60, 199}, 20), Actions{Place(60, 199)});
  EXPECT_EQ(pad.End(0, 30), Actions{Place(60, 198)});
}

TEST(TouchPad, ACancelledDragLetsTheButtonGo) {
  TouchPad pad;
  pad.Start(0, {100, 50}, 0);
  pad.Move(0, {200, 100}, 50);
  EXPECT_EQ(pad.Cancel(), Actions{Up(1)});
  EXPECT_EQ(pad.End(0, 60), Actions{});
  EXPECT_EQ(pad.Start(0, {100, 50}, 100), Actions{Place(100, 50)});
}

TEST(EdgeSpot, OnlyTheBandsAlongTheEdgesScroll) {
  EXPECT_FALSE(EdgeSpot({2 * TouchPad::EdgePixels, TouchPad::EdgePixels}));
  EXPECT_FALSE(EdgeSpot({2 * (320 - TouchPad::EdgePixels) - 1, 199 - TouchPad::EdgePixels}));
  EXPECT_EQ(EdgeSpot({2 * TouchPad::EdgePixels - 1, 50}), (DriverSpot{0, 50}));
  EXPECT_EQ(EdgeSpot({100, 200 - TouchPad::EdgePixels}), (DriverSpot{100, 199}));
}

}  // namespace
