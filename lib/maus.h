// maus: the mouse driver on interrupt 33h, through one register block.
//
// After every call the block holds the driver's answer; the rest of the game
// reads the mouse position and buttons straight from it. Every operation ends
// with function 3, so MouseAX holds 3 afterwards and the per-frame poll calls
// MouseCall without setting it.
#pragma once

#include <cstdint>

#include "platform/pc/pc.h"

struct MouseRegs {
  uint16_t MouseAX = 0;
  uint16_t MouseBX = 0;
  uint16_t MouseCX = 0;
  uint16_t MouseDX = 0;
};

// Interrupt 33h with the four registers of the block; the answer goes back into it.
void MouseCall(MouseRegs& r, PC& pc);

// False when the interrupt 33h vector points at an IRET.
bool MousePresent(const PC& pc);

// Reset, hide the driver's cursor, query.
void MouseInit(MouseRegs& r, PC& pc);

// Horizontal limits x1..x2, vertical limits y1..y2 (driver coordinates), then query.
void MouseWindow(MouseRegs& r, PC& pc, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);

// Sets the position (driver coordinates), then query.
void MouseSetPos(MouseRegs& r, PC& pc, uint16_t x, uint16_t y);
