#include "platform/session/host_input.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

struct MotionCase {
  const char* What;
  int ShownW, ShownH;                      // the picture's size in host pixels
  std::vector<std::pair<int, int>> Moves;  // host pixels, one event each
  int DriverDx, DriverDy;                  // the sum the driver sees
};

TEST(MouseCapture, OneHostPixelMovesTheCursorByWhatOneHostPixelShows) {
  const MotionCase cases[] = {
      // Scale 3 in the 4:3 shape: 3 host pixels a column, 3.6 a row.
      {"scale 3, in one event", 960, 720, {{3, 36}}, 2, 10},
      {"scale 3, pixel by pixel", 960, 720, {{1, 1}, {1, 1}, {1, 1}}, 2, 0},
      {"scale 3, slow rows add up", 960, 720, std::vector<std::pair<int, int>>(18, {0, 1}), 0, 5},
      {"scale 3, to the left", 960, 720, {{-1, 0}, {-1, 0}, {-1, 0}}, -2, 0},
      {"back and forth cancel", 960, 720, {{1, 1}, {-1, -1}, {1, 1}, {-1, -1}}, 0, 0},
      // Square pixels at scale 2: one host pixel is half a column, one driver unit.
      {"square, scale 2", 640, 400, {{1, 1}, {1, 1}}, 2, 1},
      // A window stretched to 1.5 host pixels a game pixel.
      {"1.5 host pixels a pixel", 480, 300, {{3, 3}}, 4, 2},
      // Scale 1: a host pixel is a column, two driver units.
      {"scale 1", 320, 240, {{5, 6}}, 10, 5},
      // A fullscreen picture of 1440 x 1080: 4.5 host pixels a column, 5.4 a row.
      {"fullscreen 1440 x 1080", 1440, 1080, std::vector<std::pair<int, int>>(9, {1, 3}), 4, 5},
  };
  for (const MotionCase& c : cases) {
    MouseMotion m;
    int dx = 0;
    int dy = 0;
    for (auto [hx, hy] : c.Moves) {
      MouseMotion::Step s = m.Move(hx, hy, c.ShownW, c.ShownH);
      dx += s.Dx;
      dy += s.Dy;
    }
    EXPECT_EQ(dx, c.DriverDx) << c.What;
    EXPECT_EQ(dy, c.DriverDy) << c.What;
  }
}

TEST(MouseCapture, TheDriverHoldsTheCursorInsideItsLimitsWithoutDebt) {
  HeadlessBackend host(true);
  PC pc(host);
  pc.Mouse().Reset();
  pc.Mouse().SetLimitsX(0, 638);
  InputQueue q;
  MouseMotion m;

  // Far past the right and bottom edges: held at 638 (column 319) and row 199.
  MouseMotion::Step s = m.Move(4800, 4320, 960, 720);
  q.Motion(s.Dx, s.Dy);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().X, 638);
  EXPECT_EQ(pc.Mouse().Y, 199);

  // Back by one column: the motion past the edge was not kept.
  s = m.Move(-3, -36, 960, 720);
  q.Motion(s.Dx, s.Dy);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().X, 636);
  EXPECT_EQ(pc.Mouse().Y, 189);

  // The play area only (a box being dragged): 558, column 279.
  pc.Mouse().SetLimitsX(0, 558);
  s = m.Move(300, 0, 960, 720);
  q.Motion(s.Dx, s.Dy);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().X, 558);

  // And the left and top edges.
  s = m.Move(-4800, -4320, 960, 720);
  q.Motion(s.Dx, s.Dy);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().X, 0);
  EXPECT_EQ(pc.Mouse().Y, 0);
}

class InputQueueTest : public ::testing::Test {
 protected:
  InputQueueTest() : pc(host) { pc.Mouse().Reset(); }
  HeadlessBackend host{true};
  PC pc;
  InputQueue q;
};

TEST_F(InputQueueTest, NothingReachesTheDevicesBeforeTheFrameStarts) {
  q.Motion(10, 4);
  q.Buttons(1);
  q.Flags(KeyFlagAlt);
  q.Key(KeyStroke{'s', 0x1F});
  EXPECT_EQ(pc.Mouse().X, 320);
  EXPECT_EQ(pc.Mouse().Buttons, 0);
  EXPECT_EQ(pc.KeyFlags(), 0);
  EXPECT_TRUE(pc.Keyboard().Empty());

  std::vector<KeyStroke> keys = q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().X, 330);
  EXPECT_EQ(pc.Mouse().Y, 104);
  EXPECT_EQ(pc.Mouse().Buttons, 1);
  EXPECT_EQ(pc.KeyFlags(), KeyFlagAlt);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(pc.Keyboard().Pop().Char, 's');
  EXPECT_TRUE(q.Empty());
}

TEST_F(InputQueueTest, AClickShorterThanAFrameIsSeenDownInOneFrameAndUpInTheNext) {
  // Press, drag and let go, all between two frames.
  q.Buttons(1);
  q.Motion(20, 0);
  q.Buttons(0);
  q.Motion(6, 0);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().Buttons, 1);
  EXPECT_EQ(pc.Mouse().X, 340);  // the motion while the button was down
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().Buttons, 0);
  EXPECT_EQ(pc.Mouse().X, 346);
  EXPECT_TRUE(q.Empty());

  // Two buttons at once are one change; the right one's release waits a frame.
  q.Buttons(3);
  q.Buttons(1);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().Buttons, 3);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().Buttons, 1);
}

TEST_F(InputQueueTest, ThePointerOverThePicturePlacesTheCursorWhereTheButtonsChange) {
  // Of places in a row only the last counts; the button change that comes
  // after a change in the same frame waits for the next one, as with motion.
  q.Place(100, 50);
  q.Place(200, 60);
  q.Buttons(1);
  q.Place(400, 70);
  q.Buttons(0);
  q.Place(700, 300);  // past the limits: held at 639, 199
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().Buttons, 1);
  EXPECT_EQ(pc.Mouse().X, 400);
  EXPECT_EQ(pc.Mouse().Y, 70);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().Buttons, 0);
  EXPECT_EQ(pc.Mouse().X, 639);
  EXPECT_EQ(pc.Mouse().Y, 199);

  // Relative motion after a place moves on from it; a place after motion replaces it.
  q.Place(10, 10);
  q.Motion(4, 2);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().X, 14);
  EXPECT_EQ(pc.Mouse().Y, 12);
  q.Motion(100, 100);
  q.Place(20, 30);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().X, 20);
  EXPECT_EQ(pc.Mouse().Y, 30);

  // A box being dragged keeps the cursor in the play area.
  pc.Mouse().SetLimitsX(0, 558);
  q.Place(600, 199);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.Mouse().X, 558);
  EXPECT_EQ(pc.Mouse().Y, 199);
  EXPECT_TRUE(q.Empty());
}

TEST_F(InputQueueTest, AnAltTapIsHeldForOneFrameAndKeysKeepTheirPlace) {
  q.Flags(KeyFlagAlt);
  q.Key(KeyStroke{0xE0, 0x49});  // Page Up with Alt held
  q.Flags(0);
  q.Key(KeyStroke{'s', 0x1F});  // typed after Alt was let go
  std::vector<KeyStroke> keys = q.ApplyTo(pc);
  EXPECT_EQ(pc.KeyFlags(), KeyFlagAlt);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Scan, 0x49);
  keys = q.ApplyTo(pc);
  EXPECT_EQ(pc.KeyFlags(), 0);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Char, 's');
}

TEST_F(InputQueueTest, AModifierPressedAfterAKeyWaitsForTheNextFrame) {
  // "1", then Shift+"2", all between two frames: the game reads "1" without
  // Shift in one frame, and "2" with Shift in the next.
  q.Key(KeyStroke{'1', 0x02});
  q.Flags(KeyFlagLeftShift);
  q.Key(KeyStroke{'2', 0x03});
  q.Flags(0);
  std::vector<KeyStroke> keys = q.ApplyTo(pc);
  EXPECT_EQ(pc.KeyFlags(), 0);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Char, '1');
  EXPECT_EQ(pc.Keyboard().Pop().Char, '1');
  keys = q.ApplyTo(pc);
  EXPECT_EQ(pc.KeyFlags(), KeyFlagLeftShift);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Char, '2');
  EXPECT_EQ(pc.Keyboard().Pop().Char, '2');
  q.ApplyTo(pc);
  EXPECT_EQ(pc.KeyFlags(), 0);
  EXPECT_TRUE(q.Empty());
}

TEST_F(InputQueueTest, TheFlagByteKeepsTheBitsTheHostDoesNotDrive) {
  pc.KeyFlags() = KeyFlagInsert;
  q.Flags(KeyFlagCtrl | KeyFlagLeftShift);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.KeyFlags(), KeyFlagInsert | KeyFlagCtrl | KeyFlagLeftShift);
  q.Flags(0);
  q.ApplyTo(pc);
  EXPECT_EQ(pc.KeyFlags(), KeyFlagInsert);
}

TEST_F(InputQueueTest, AFullKeyboardBufferDropsFurtherKeys) {
  for (int i = 0; i < 20; ++i)
    q.Key(KeyStroke{static_cast<uint8_t>('a' + i), 0});
  std::vector<KeyStroke> keys = q.ApplyTo(pc);
  EXPECT_EQ(keys.size(), 15u);
  EXPECT_EQ(keys.back().Char, 'a' + 14);
  EXPECT_EQ(pc.Keyboard().Count(), 15);
  EXPECT_TRUE(q.Empty());  // the dropped keys do not come back later
}

}  // namespace
