/*
 * Derives button edges, clicks, holds and the selection box from one driver reading per frame.
 * PollMouse runs first and leaves pixel positions in the register block, which the other calls
 * read. The box goes from none to dragging to closed through BoxStart and BoxClose, which ignore
 * calls in any other state, while BoxReset returns it to none from anywhere.
 */
#include "ui/mousestate.h"

#include <algorithm>
#include <cstdlib>

#include "lib/lines.h"
#include "math/round.h"

namespace {

void UpdateButton(ButtonState& b, bool down) {
  bool was = b.Down;
  b.Down = down;
  b.Released = was && !down;
  b.Pressed = !was && down;
  if (b.Down) ++b.HoldCount;
  if (b.Released) {
    // The count is compared before it is cleared. Nine readings down and then a release make a
    // click; at the tenth the button counts as held, and its release is no click.
    b.Clicked = b.HoldCount < ClickFrames;
    b.HoldCount = 0;
  } else {
    b.Clicked = false;
  }
  b.Held = b.Down && b.HoldCount >= ClickFrames;
}

}  // namespace

void MouseStateInit(MouseState& m) {
  m.BoxX1 = m.BoxY1 = m.BoxX2 = m.BoxY2 = 0;
  m.BoxState = BoxNone;
}

void PollMouse(MouseState& m, MouseRegs& regs, PC& pc, const View& view) {
  // The register block still holds function 3 from the last driver call.
  MouseCall(regs, pc);
  regs.MouseCX = static_cast<uint16_t>(regs.MouseCX / 2);  // half pixels to the column
  const int16_t x = MouseX(regs);
  const int16_t y = MouseY(regs);

  UpdateButton(m.Left, (regs.MouseBX & 1) != 0);
  UpdateButton(m.Right, (regs.MouseBX & 2) != 0);
  UpdateButton(m.Middle, (regs.MouseBX & 4) != 0);

  if (m.BoxState == BoxDragging) {
    m.BoxX2 = Low32(int64_t{x} + view.ViewX);
    m.BoxY2 = Low32(int64_t{y} + view.ViewY);
  }
  // Measured afresh at each poll, so a drag that returns to within 9 pixels on both axes counts as
  // near again.
  m.NearClickPoint = std::abs(m.ClickPointX - x) < 10 && std::abs(m.ClickPointY - y) < 10;

  // Sorting lets a drag run in any direction: from 200 to 150 gives left 150 and right 200. Only
  // this function updates the edges, so corners changed by BoxStart or BoxClose reach InBox at the
  // next poll.
  m.BoxLeft = std::min(Low16(m.BoxX1), Low16(m.BoxX2));
  m.BoxRight = std::max(Low16(m.BoxX1), Low16(m.BoxX2));
  m.BoxTop = std::min(Low16(m.BoxY1), Low16(m.BoxY2));
  m.BoxBottom = std::max(Low16(m.BoxY1), Low16(m.BoxY2));
}

bool MouseInView(const MouseRegs& regs, const Clip& clip) {
  return MouseX(regs) <= clip.ClipRight;
}

void SetClickPoint(MouseState& m, int16_t x, int16_t y) {
  m.ClickPointX = x;
  m.ClickPointY = y;
  // Set at once because this frame's poll measured the distance to the previous click point.
  m.NearClickPoint = true;
}

void BoxStart(MouseState& m, const MouseRegs& regs, const View& view) {
  if (m.BoxState != BoxNone) return;
  m.BoxX1 = m.BoxX2 = Low32(int64_t{MouseX(regs)} + view.ViewX);
  m.BoxY1 = m.BoxY2 = Low32(int64_t{MouseY(regs)} + view.ViewY);
  m.BoxState = BoxDragging;
}

void BoxClose(MouseState& m, const MouseRegs& regs, const View& view) {
  if (m.BoxState != BoxDragging) return;
  m.BoxX2 = Low32(int64_t{MouseX(regs)} + view.ViewX);
  m.BoxY2 = Low32(int64_t{MouseY(regs)} + view.ViewY);
  m.BoxState = BoxClosed;
}

void BoxReset(MouseState& m) {
  // The corners keep their old values, which BoxStart overwrites.
  m.ClickPointX = -1;
  m.ClickPointY = -1;
  m.BoxState = BoxNone;
}

void DrawBox(const MouseState& m, const View& view, const Clip& clip, uint8_t colour, Page& page) {
  const int16_t x1 = Low16(int64_t{m.BoxX1} - view.ViewX);
  const int16_t y1 = Low16(int64_t{m.BoxY1} - view.ViewY);
  const int16_t x2 = Low16(int64_t{m.BoxX2} - view.ViewX);
  const int16_t y2 = Low16(int64_t{m.BoxY2} - view.ViewY);
  DrawLine(clip, x1, y1, x1, y2, colour, page);
  DrawLine(clip, x1, y1, x2, y1, colour, page);
  DrawLine(clip, x2, y2, x1, y2, colour, page);
  DrawLine(clip, x2, y2, x2, y1, colour, page);
}
