/*
 * Wraps the mouse driver's functions around one shared register block, which carries the arguments
 * in and the answers out.
 */
#include "lib/maus.h"

namespace {

// Sets only AX, so a function's other arguments must be in the block before this call.
void Call(MouseRegs& r, PC& pc, uint16_t function) {
  r.MouseAX = function;
  MouseCall(r, pc);
}

}  // namespace

void MouseCall(MouseRegs& r, PC& pc) { pc.Int33(r.MouseAX, r.MouseBX, r.MouseCX, r.MouseDX); }

bool MousePresent(const PC& pc) { return pc.MouseVectorByte() != 0xCF; }

void MouseInit(MouseRegs& r, PC& pc) {
  Call(r, pc, 0);
  Call(r, pc, 2);
  Call(r, pc, 3);
}

void MouseWindow(MouseRegs& r, PC& pc, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  r.MouseCX = x1;
  r.MouseDX = x2;
  Call(r, pc, 7);
  r.MouseCX = y1;
  r.MouseDX = y2;
  Call(r, pc, 8);
  // CX and DX last carried limits; the query puts the mouse position back into them for readers of
  // the block.
  Call(r, pc, 3);
}

void MouseSetPos(MouseRegs& r, PC& pc, uint16_t x, uint16_t y) {
  r.MouseCX = x;
  r.MouseDX = y;
  Call(r, pc, 4);
  Call(r, pc, 3);
}
