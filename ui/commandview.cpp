/*
 * Runs one frame of the battle view: input first, then the scene, all onto the back page. While
 * the mouse is in the view, MouseWork turns button edges into a selection box, a selection, a
 * pointed ship, camera changes and orders. The panel button and the keys follow, and the scene is
 * drawn last. These steps share the Selected field of the crafts, which the orders read. The mouse
 * must have been polled for this frame beforehand, since edges and pixel positions are taken as
 * they stand.
 */
#include "ui/commandview.h"

#include "draw/crafts.h"
#include "draw/markers.h"
#include "lib/font.h"
#include "lib/lines.h"
#include "lib/rects.h"
#include "shell/game.h"
#include "ui/orders.h"
#include "ui/stars.h"

namespace {

constexpr uint8_t KeyTargetLines = 0x74;  // "t"
constexpr uint8_t KeyGroup = 0x67;        // "g"

// The mouse window in driver coordinates: the battle view only while a box
// is dragged, the whole screen otherwise.
constexpr uint16_t DragWindowRight = 2 * BattleViewRight;
// The driver counts two steps to a column, so the last of 320 columns, 319, is 638 here.
constexpr uint16_t FullWindowRight = 2 * (ScreenWidth - 1);

// After a MouseWindow call the block holds the driver's half pixels again.
void SetMouseWindow(Game& g, uint16_t right) {
  MouseWindow(g.mouse, g.pc, 0, 0, right, ScreenHeight - 1);
  // Without this, a later MouseX in the same frame would return twice the column, 200 instead of
  // 100.
  g.mouse.MouseCX = static_cast<uint16_t>(g.mouse.MouseCX / 2);
}

// The craft's hit box contains the mouse, strictly, in screen terms.
bool UnderMouse(const Craft& c, const View& view, int16_t mx, int16_t my) {
  // Halves are whole numbers and the comparison is strict: a craft at 100 with width 10 is hit
  // from column 96 to 104 when ViewX is 0. A width below 2 gives a half of 0 and can't be hit.
  const int hw = c.Width / 2;
  const int hh = c.Height / 2;
  return c.X - hw - view.ViewX < mx && mx < c.X + hw - view.ViewX && c.Y - hh - view.ViewY < my &&
         my < c.Y + hh - view.ViewY;
}

// The order of the steps matters: a release closes the box, the closed box selects, and pointing
// and orders come last, so an order given in the same frame reaches the new selection.
void MouseWork(Game& g, Page& page) {
  MouseState& m = g.mouseState;
  CraftTable& crafts = g.world.crafts;
  uint16_t& pointed = g.command.PointedCraft;
  const Input& in = g.input;

  pointed = 0;
  if (m.Left.Pressed) {
    // BoxStart does nothing unless the state is BoxNone, so any leftover box is dropped first.
    // SetClickPoint has to come after the reset, which overwrites the click point with -1.
    BoxReset(m);
    BoxStart(m, g.mouse, g.view);
    SetClickPoint(m, MouseX(g.mouse), MouseY(g.mouse));
    // Keeps the mouse inside the battle view during the drag. CommandView calls MouseWork only
    // there, so a release over the panel would go unseen.
    SetMouseWindow(g, DragWindowRight);
  }
  if (m.Left.Released) {
    // Only a short press released near its start drops the box. A quick drag of 30 pixels, or a
    // press of 10 readings without moving, closes it and selects by box.
    if (m.Left.Clicked && m.NearClickPoint)
      BoxReset(m);
    else
      BoxClose(m, g.mouse, g.view);
    // Clearing comes before the box selects, so a new box replaces the old selection, and with
    // Shift it adds to it. Ctrl leaves the selection alone because a Ctrl-click steers the camera.
    if (!in.CtrlDown) ClearSelection(crafts, in.ShiftDown);
    SetMouseWindow(g, FullWindowRight);
  }

  // Drag feedback, once the press can no longer become a click.
  if ((!m.NearClickPoint || m.Left.Held) && m.Left.Down && m.BoxState == BoxDragging) {
    DrawBox(m, g.view, g.vga.clip, 30, page);
    for (int i = 1; i <= crafts.CraftCount; ++i) {
      if (crafts[i].Side == 1 && InBox(crafts[i], m)) {
        DrawBrackets(1, page, crafts[i], g.vga.clip, g.view);
        DrawStatusBars(page, crafts[i], g.vga.clip, g.view, g.draw);
      }
    }
  }

  // The closed state lasts only from the release above to the reset below, so each drag selects
  // once.
  if (m.BoxState == BoxClosed) {
    for (int i = 1; i <= crafts.CraftCount; ++i) {
      if (crafts[i].Side == 1 && InBox(crafts[i], m)) crafts[i].Selected = CraftSelected;
    }
    BoxReset(m);
  }

  // Pointing: the last ship in table order under the mouse wins.
  const int16_t mx = MouseX(g.mouse);
  const int16_t my = MouseY(g.mouse);
  for (int i = 1; i <= crafts.CraftCount; ++i) {
    if (!IsProjectile(crafts[i]) && UnderMouse(crafts[i], g.view, mx, my)) {
      pointed = static_cast<uint16_t>(i);
    }
  }

  if (pointed != 0) {
    Craft& p = crafts[pointed];
    DrawBrackets(p.Side == 1 ? 1 : 2, page, p, g.vga.clip, g.view);
    DrawStatusBars(page, p, g.vga.clip, g.view, g.draw);
    if (m.Left.Clicked && !in.CtrlDown && m.NearClickPoint) {
      // Without Shift the release step has already cleared the selection, so a plain click selects
      // the ship. This branch therefore serves Shift-clicks, which toggle one ship. Unlike the
      // box, a click can select ships of other sides.
      if (p.Selected == CraftSelected) {
        p.Selected = CraftNotSelected;
      } else {
        ClearSelection(crafts, in.ShiftDown);
        p.Selected = CraftSelected;
      }
    }
    g.overlay.CursorKind = p.Side == 1 ? 2 : p.Side == 2 ? 3 : 4;
  }

  // Ctrl-click: follow the ship under the mouse, or stop following.
  if (m.Left.Clicked && in.CtrlDown) {
    if (pointed != 0) {
      g.world.CameraMode = CameraFollow;
      g.world.CameraCraft = pointed;
    } else {
      g.world.CameraMode = CameraFree;
    }
  }

  GiveOrders(g.orders, g.world, m, in.ShiftDown, mx, my, pointed, g.view, g.tables, g.rng);
}

void PanelButton(Game& g, Page& page) {
  // ClipRight is also the limit that MouseInView tests and the edge for drawing the scene, so it
  // must be restored at the end, or the scene could spill over the panel.
  g.vga.clip.ClipRight = ScreenWidth - 1;  // the panel lies right of the battle view
  if (!MouseInRect(g.mouse, g.ButtonRect)) {
    DrawRect(g.vga.clip, 26, page, g.ButtonRect);
  } else {
    DrawRect(g.vga.clip, 30, page, g.ButtonRect);
    if (g.mouseState.Left.Clicked) PanelHold(g.world.crafts);
  }
  g.vga.clip.ClipRight = BattleViewRight;
}

// "1" to "9": select a group, or in group mode make the selection that group.
void GroupKey(Game& g, uint8_t d) {
  CraftTable& crafts = g.world.crafts;
  if (!g.command.GroupMode) ClearSelection(crafts, g.input.ShiftDown);
  for (int i = 1; i <= crafts.CraftCount; ++i) {
    Craft& c = crafts[i];
    if (c.Side != 1) continue;
    if (g.command.GroupMode) {
      // Leaving comes before joining, so the group ends up as exactly the selected side-1 crafts.
      // If group 3 holds crafts 4 and 5 while 5 and 6 are selected, 4 drops to 0, 5 is cleared and
      // set again, and 6 joins.
      if (c.Group == d) c.Group = 0;
      if (c.Selected == CraftSelected) c.Group = d;
    } else if (c.Group == d) {
      c.Selected = CraftSelected;
    }
  }
  g.command.GroupMode = false;
}

}  // namespace

void ClearSelection(CraftTable& crafts, bool shiftDown) {
  if (shiftDown) return;
  // Runs over the whole table, not just up to CraftCount, so that unused slots hold no old
  // selection.
  for (int i = 1; i <= MaxCrafts; ++i)
    crafts[i].Selected = CraftNotSelected;
}

bool InBox(const Craft& c, const MouseState& m) {
  const int hw = c.Width / 2;
  const int hh = c.Height / 2;
  // A box of no size still selects a craft around it: with both edges at 100, a craft at 100 with
  // half width 5 passes, as 105 > 100 and 95 < 100.
  return c.X + hw > m.BoxLeft && c.X - hw < m.BoxRight && c.Y + hh > m.BoxTop &&
         c.Y - hh < m.BoxBottom;
}

void CommandView(Game& g) {
  Page& page = g.BackPage();

  if (MouseInView(g.mouse, g.vga.clip)) MouseWork(g, page);

  PanelButton(g, page);

  const uint8_t key = g.input.Key;
  if (key == KeyTargetLines) g.draw.ShowTargetLines = !g.draw.ShowTargetLines;
  if (key == KeyGroup) g.command.GroupMode = !g.command.GroupMode;
  if (g.command.GroupMode) DrawText(g.vga.clip, 1, 190, "Set Group: ", 29, page);
  if (key >= '1' && key <= '9') GroupKey(g, static_cast<uint8_t>(key - '0'));

  // Later layers cover earlier ones: stars, crafts, explosions, then markers. Drawing after the
  // input lets a marker added by an order show in the same frame.
  StarFieldFrame(g.stars, g.view, g.world, g.mouseState, g.mouse, g.tables, g.vga.clip, page);
  CraftTable& crafts = g.world.crafts;
  for (int i = 1; i <= crafts.CraftCount; ++i) {
    DrawCraft(page, crafts[i], g.vga.clip, g.view, g.draw, g.d2d, g.tables, g.rng);
  }
  ExplosionTable& explosions = g.world.explosions;
  for (int i = 1; i <= explosions.ExplosionCount; ++i) {
    DrawExplosion(page, explosions.Explosions[i], g.vga.clip, g.view, g.v2d);
  }
  MarkerTable& markers = g.world.markers;
  for (int i = 1; i <= markers.MarkerCount; ++i) {
    DrawMarker(page, markers.Markers[i], g.vga.clip, g.view);
  }
}
