// The mouse state: buttons with their edges, clicks and holds, the click
// point and the selection box, read from the driver once per frame.
//
// After PollMouse the register block holds the mouse position in screen
// pixels: MouseCX the column 0..319, MouseDX the row 0..199. The box corners
// are kept in world coordinates, so that a box stays on the same piece of the
// battle area while the view scrolls under it.
#pragma once

#include <cstdint>

#include "draw/view.h"
#include "lib/gl_vgr.h"
#include "lib/maus.h"

// A press seen down in fewer readings than this is a click; this many makes a hold.
constexpr int16_t ClickFrames = 10;

struct ButtonState {
  bool Down = false;      // down in this frame's reading
  bool Pressed = false;   // down now, up in the previous frame
  bool Released = false;  // up now, down in the previous frame
  bool Clicked = false;   // released after fewer than ClickFrames readings down
  bool Held = false;      // down in at least ClickFrames readings in a row
  int32_t HoldCount = 0;  // readings in a row with the button down; 0 after a release
};

constexpr uint8_t BoxNone = 0;
constexpr uint8_t BoxDragging = 1;
constexpr uint8_t BoxClosed = 2;

struct MouseState {
  ButtonState Left;
  ButtonState Right;
  ButtonState Middle;
  int16_t ClickPointX = 0;  // screen position of the last left press in the battle view
  int16_t ClickPointY = 0;
  bool NearClickPoint = false;  // less than 10 pixels from the click point on both axes
  uint8_t BoxState = BoxNone;
  int32_t BoxX1 = 0;  // world corner where the drag began
  int32_t BoxY1 = 0;
  int32_t BoxX2 = 0;  // world corner that follows the mouse
  int32_t BoxY2 = 0;
  int16_t BoxLeft = 0;  // the box sorted, low 16 bits of the world coordinates
  int16_t BoxTop = 0;
  int16_t BoxRight = 0;
  int16_t BoxBottom = 0;
};

// The mouse position of the latest poll, in screen pixels.
inline int16_t MouseX(const MouseRegs& regs) {
  return static_cast<int16_t>(regs.MouseCX);
}
inline int16_t MouseY(const MouseRegs& regs) {
  return static_cast<int16_t>(regs.MouseDX);
}

void MouseStateInit(MouseState& m);

// Reads the driver and updates the state; leaves the position in screen pixels in the block.
void PollMouse(MouseState& m, MouseRegs& regs, PC& pc, const View& view);

// The mouse is over the battle view, not over the panel to its right.
bool MouseInView(const MouseRegs& regs, const Clip& clip);

void SetClickPoint(MouseState& m, int16_t x, int16_t y);

// The box calls: start a drag at the mouse, fix its moving corner, forget it.
void BoxStart(MouseState& m, const MouseRegs& regs, const View& view);
void BoxClose(MouseState& m, const MouseRegs& regs, const View& view);
void BoxReset(MouseState& m);

// The box outline at its corners' screen positions.
void DrawBox(const MouseState& m, const View& view, const Clip& clip, uint8_t colour, Page& page);
