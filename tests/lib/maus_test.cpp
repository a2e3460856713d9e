/*
 * Checks the mouse routines against the emulated driver. Requests and answers travel through one
 * MouseRegs block: a call fills it in and the driver's reply overwrites it. MouseInit, MouseWindow
 * and MouseSetPos end with a position query, so afterwards the block holds AX = 3, the buttons and
 * the cursor.
 */
#include "lib/maus.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

struct Machine {
  HeadlessBackend backend{true};
  PC pc{backend};
  MouseRegs regs;
};

TEST(MousePresent, LooksAtTheByteTheVectorPointsTo) {
  Machine m;
  m.pc.Mouse().Installed = true;
  EXPECT_TRUE(MousePresent(m.pc));
  m.pc.Mouse().Installed = false;
  EXPECT_FALSE(MousePresent(m.pc));
}

TEST(MouseCall, PassesTheBlockAndStoresTheAnswer) {
  Machine m;
  m.pc.Mouse().SetPosition(100, 50);
  m.pc.Mouse().Buttons = 5;
  // Request 3 asks for the buttons in BX and the position in CX and DX.
  m.regs = MouseRegs{3, 0, 0, 0};
  MouseCall(m.regs, m.pc);
  EXPECT_EQ(m.regs.MouseAX, 3);
  EXPECT_EQ(m.regs.MouseBX, 5);
  EXPECT_EQ(m.regs.MouseCX, 100);
  EXPECT_EQ(m.regs.MouseDX, 50);
}

TEST(MouseInit, ResetsHidesAndQueries) {
  Machine m;
  // Limits and position are moved off their defaults first, so that the reset has something to
  // undo.
  m.pc.Mouse().SetLimitsX(0, 100);
  m.pc.Mouse().SetPosition(40, 10);
  MouseInit(m.regs, m.pc);
  // The reset puts the driver's cursor in the middle of its full range; the query reports it.
  EXPECT_EQ(m.regs.MouseAX, 3);
  EXPECT_EQ(m.regs.MouseBX, 0);
  EXPECT_EQ(m.regs.MouseCX, 320);
  EXPECT_EQ(m.regs.MouseDX, 100);
  EXPECT_EQ(m.pc.Mouse().MaxX, 639);
}

TEST(MouseStartUp, SetPosHeldByTheLimitsAndTheNarrowWindow) {
  Machine m;
  MouseInit(m.regs, m.pc);
  MouseWindow(m.regs, m.pc, 0, 0, 638, 199);
  EXPECT_EQ(m.pc.Mouse().MinX, 0);
  EXPECT_EQ(m.pc.Mouse().MaxX, 638);
  EXPECT_EQ(m.pc.Mouse().MinY, 0);
  EXPECT_EQ(m.pc.Mouse().MaxY, 199);
  MouseSetPos(m.regs, m.pc, 320, 200);
  EXPECT_EQ(m.regs.MouseAX, 3);
  EXPECT_EQ(m.regs.MouseCX, 320);
  EXPECT_EQ(m.regs.MouseDX, 199);

  MouseSetPos(m.regs, m.pc, 638, 0);
  EXPECT_EQ(m.regs.MouseCX, 638);
  // Narrowing the window pulls a cursor that now lies outside back to the edge, from 638 to 558,
  // and the block reports the new place at once.
  MouseWindow(m.regs, m.pc, 0, 0, 558, 199);
  EXPECT_EQ(m.regs.MouseAX, 3);
  EXPECT_EQ(m.regs.MouseCX, 558);
  MouseSetPos(m.regs, m.pc, 600, 0);
  EXPECT_EQ(m.regs.MouseCX, 558);
  // Mouse columns run at twice the screen's, so 558 is screen column 279.
  EXPECT_EQ(m.regs.MouseCX / 2, 279);
}

TEST(MouseStartUp, TheButtonWordIsPassedOnWithTheLastAnswer) {
  Machine m;
  m.pc.Mouse().Buttons = 2;
  MouseSetPos(m.regs, m.pc, 10, 10);
  EXPECT_EQ(m.regs.MouseBX, 2);
  m.pc.Mouse().Buttons = 0;
  MouseWindow(m.regs, m.pc, 0, 0, 638, 199);
  EXPECT_EQ(m.regs.MouseBX, 0);
}

}  // namespace
