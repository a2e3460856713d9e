// The mouse state: buttons with their edges, clicks and holds, the click
// point and the selection box, read from the driver once per frame.
#pragma once

#include <cstdint>

#include "draw/view.h"
#include "lib/gl_vgr.h"
#include "lib/maus.h"

constexpr int16_t ClickFrames = 10;

struct ButtonState {
  bool Down = false;
  bool Pressed = false;
  bool Released = false;
  bool Clicked = false;
  bool Held = false;
  int32_t HoldCount = 0;
};

struct MouseState {
  ButtonState Left;
  ButtonState Right;
  ButtonState Middle;
  int16_t ClickPointX = 0;
  int16_t ClickPointY = 0;
  bool NearClickPoint = false;
  uint8_t BoxState = 0;  // 0 none, 1 dragging, 2 closed
  int32_t BoxX1 = 0;
  int32_t BoxY1 = 0;
  int32_t BoxX2 = 0;
  int32_t BoxY2 = 0;
  int16_t BoxLeft = 0;
  int16_t BoxTop = 0;
  int16_t BoxRight = 0;
  int16_t BoxBottom = 0;
};

void MouseStateInit(MouseState& m);

// Reads the driver and updates the state; leaves the position in screen pixels in the block.
void PollMouse(MouseState& m, MouseRegs& regs, PC& pc, const View& view);
