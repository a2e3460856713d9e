/*
 * Drives the emulated PC through what a DOS program would use, such as interrupt 33h, the VGA's
 * colour ports and the key ring, then looks at the device state behind them. A headless backend
 * takes the host's place, and its clock moves when told to, so times can be compared exactly.
 * Within a test the calls build on the state that earlier ones left, so their order matters.
 */
#include "platform/pc/pc.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

TEST(KeyboardBuffer, HoldsFifteenKeysAndDropsTheRest) {
  KeyboardBuffer k;
  for (int i = 0; i < 20; ++i)
    k.Push({static_cast<uint8_t>('a' + i), 0});
  EXPECT_EQ(k.Count(), 15);
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(k.Pop().Char, 'a' + i);
  EXPECT_TRUE(k.Empty());
  // The ring wraps round.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 10; ++i)
      k.Push({static_cast<uint8_t>(i), 0});
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(k.Pop().Char, i);
  }
}

TEST(MouseDriver, FunctionsOfInterrupt33) {
  HeadlessBackend b(true);
  PC pc(b);
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  pc.Int33(ax, bx, cx, dx);
  EXPECT_EQ(ax, 0xFFFF);
  EXPECT_EQ(bx, 3);
  ax = 7, cx = 638, dx = 0;  // limits given in either order
  pc.Int33(ax, bx, cx, dx);
  ax = 8, cx = 0, dx = 199;
  pc.Int33(ax, bx, cx, dx);
  // AX picks the function and the registers carry the answers back: 4 places the pointer, 3 reads
  // it. Row 200 is beyond the limit of 199 just set, so 199 is read later.
  ax = 4, cx = 320, dx = 200;
  pc.Int33(ax, bx, cx, dx);
  ax = 3;
  pc.Mouse().Buttons = 5;
  pc.Int33(ax, bx, cx, dx);
  EXPECT_EQ(ax, 3);
  EXPECT_EQ(bx, 5);
  EXPECT_EQ(cx, 320);
  EXPECT_EQ(dx, 199);
  ax = 7, cx = 0, dx = 558;  // narrowing the window moves the mouse inside it
  pc.Int33(ax, bx, cx, dx);
  pc.Mouse().MoveBy(1000, 0);
  ax = 3;
  pc.Int33(ax, bx, cx, dx);
  EXPECT_EQ(cx, 558);
}

TEST(MouseDriver, AbsentDriverLooksLikeAnIret) {
  HeadlessBackend b(true);
  PC pc(b);
  EXPECT_NE(pc.MouseVectorByte(), 0xCF);
  pc.Mouse().Installed = false;
  // 0xCF is the opcode of IRET, by which a program can tell that no driver stands behind the
  // vector.
  EXPECT_EQ(pc.MouseVectorByte(), 0xCF);
}

TEST(ColourTable, PortsTakeIndexThenRedGreenBlueSixBitsEach) {
  HeadlessBackend b(true);
  PC pc(b);
  pc.SetVideoMode(VideoModeGraphics);
  pc.Out(0x3C8, 255);
  // Six writes fill two colours, 255 and then 0. 0x41 loses its seventh bit and is stored as 1.
  for (int v : {63, 0x41, 7, 1, 2, 3})
    pc.Out(0x3C9, static_cast<uint8_t>(v));
  EXPECT_EQ(pc.Colours()[255 * 3 + 0], 63);
  EXPECT_EQ(pc.Colours()[255 * 3 + 1], 1);  // only six bits reach the DAC
  EXPECT_EQ(pc.Colours()[255 * 3 + 2], 7);
  // The index advances after each colour and wraps to 0.
  EXPECT_EQ(pc.Colours()[0], 1);
  EXPECT_EQ(pc.Colours()[1], 2);
  EXPECT_EQ(pc.Colours()[2], 3);
}

TEST(Video, GraphicsModeClearsTheScreen) {
  HeadlessBackend b(true);
  PC pc(b);
  pc.DisplayMemory().fill(9);
  pc.SetVideoMode(VideoModeGraphics);
  EXPECT_EQ(pc.VideoMode(), VideoModeGraphics);
  for (uint8_t px : pc.DisplayMemory())
    ASSERT_EQ(px, 0);
  pc.SetVideoMode(VideoModeText);
  EXPECT_EQ(pc.VideoMode(), VideoModeText);
}

TEST(HeadlessClock, StartsAtNoonAndAdvancesOnlyByWaits) {
  HeadlessBackend b(true);
  PC pc(b);
  TimeOfDay t = pc.Clock();
  EXPECT_EQ(t.Hour, 12);
  EXPECT_EQ(t.Minute, 0);
  EXPECT_EQ(t.Second, 0);
  EXPECT_EQ(t.Hundredths, 0);
  EXPECT_EQ(pc.Nanoseconds(), 0u);
  for (int i = 0; i < 19; ++i)
    pc.WaitForTick();  // 19 ticks: just over a second
  t = pc.Clock();
  EXPECT_EQ(t.Second, 1);
  EXPECT_EQ(t.Hundredths, 4);
  // The 19 ticks are rounded once, in total: 19 times the rounded tick of 54925401 would be
  // 1043582619, two short.
  EXPECT_EQ(pc.Nanoseconds(), 1043582621u);
  b.AdvanceClock(18206507ull * 24);  // a day and a bit later the clock wraps past midnight
  EXPECT_LT(pc.Clock().Hour, 24);
}
