#include "ui/mousestate.h"

void MouseStateInit(MouseState& m) {
  m.BoxX1 = m.BoxY1 = m.BoxX2 = m.BoxY2 = 0;
  m.BoxState = 0;
}

// TODO(interface issue): the whole poll.
void PollMouse(MouseState&, MouseRegs& regs, PC& pc, const View&) {
  MouseCall(regs, pc);
  regs.MouseCX = static_cast<uint16_t>(regs.MouseCX / 2);
}
