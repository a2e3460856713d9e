/*
 * Turns clicks into orders by writing target, goal and mode into the selected crafts. The kind of
 * order is noted in LastOrder during the loop and read afterwards to add a single marker, so a
 * click that reaches no craft leaves OrderNone and no marker. GiveOrders converts screen positions
 * to world points itself, while MapMoveOrder receives the world point ready made.
 */
#include "ui/orders.h"

#include "draw/crafts.h"
#include "math/round.h"

namespace {

void DrawOffset(Craft& c, RandomGen& rng) {
  // Each call advances the shared generator, so changing the number or order of these draws
  // changes what a seeded run produces afterwards.
  c.OffsetAngle = Low16(Random(rng, 360));
  c.OffsetDistance = Low16(Random(rng, MoveSpread));
}

// The craft's goal at its own offset around (px, py).
void SpreadGoal(Craft& c, double px, double py, const Tables& t) {
  c.GoalX = px + t.SinTable[c.OffsetAngle] * c.OffsetDistance;
  c.GoalY = py + t.CosTable[c.OffsetAngle] * c.OffsetDistance;
}

}  // namespace

void GiveOrders(Orders& o, World& w, const MouseState& m, bool shiftDown, int16_t mouseX,
                int16_t mouseY, uint16_t pointedCraft, const View& view, const Tables& t,
                RandomGen& rng) {
  CraftTable& crafts = w.crafts;
  // Screen position plus view origin: column 100 with ViewX 2000 is world 2100.
  const double wx = static_cast<double>(mouseX) + view.ViewX;
  const double wy = static_cast<double>(mouseY) + view.ViewY;
  o.LastOrder = OrderNone;

  // Only live crafts take orders: a slot above CraftCount is a stale copy.
  if (m.Middle.Clicked || (m.Right.Clicked && shiftDown)) {
    for (int i = 1; i <= crafts.CraftCount; ++i) {
      Craft& c = crafts[i];
      if (c.Selected != CraftSelected || c.Side != 1) continue;
      o.LastOrder = OrderHoldAt;
      SetMode(crafts, ModeHold, i);
      c.GoalX = wx;
      c.GoalY = wy;
    }
  }

  if (m.Right.Clicked && !shiftDown) {
    for (int i = 1; i <= crafts.CraftCount; ++i) {
      Craft& c = crafts[i];
      if (c.Selected != CraftSelected) continue;
      // Drawn before the kind of order is known, so a craft uses up its random numbers even for an
      // attack, which then zeroes the offset.
      DrawOffset(c, rng);
      if (pointedCraft == 0) {
        o.LastOrder = OrderMove;
        c.Target = 0;
        SetMode(crafts, ModeMove, i);
        SpreadGoal(c, wx, wy, t);
      } else if (crafts[pointedCraft].Side == 1) {
        // Its offset has been redrawn by now, but target, mode and goal stay. If it is the only
        // craft selected, no order is noted and no marker appears.
        if (i == pointedCraft) continue;  // a ship does not escort itself
        o.LastOrder = OrderEscort;
        c.Target = static_cast<int16_t>(pointedCraft);
        SetMode(crafts, ModeFollow, i);
        SpreadGoal(c, wx, wy, t);
      } else if (crafts[pointedCraft].Side == 2) {
        o.LastOrder = OrderAttack;
        c.Target = static_cast<int16_t>(pointedCraft);
        SetMode(crafts, ModeAttack, i);
        c.OffsetDistance = 0;
        c.OffsetAngle = 0;
      }
    }
  }

  // If a hold and a right-click order fall in the same frame, the right click wrote LastOrder last
  // and decides the marker.
  switch (o.LastOrder) {
    case OrderMove:
      AddMarker(w.markers, wx, wy, 70, 6, 6, true);
      break;
    case OrderEscort:
    case OrderAttack: {
      const Craft& p = crafts[pointedCraft];
      // The marker reaches 5 pixels beyond half the ship's size: a width of 20 gives 15.
      AddMarker(w.markers, p.X, p.Y, SideColour(p.Side), Low8(p.Width / 2 + 5),
                Low8(p.Height / 2 + 5), true);
      break;
    }
    case OrderHoldAt:
      AddMarker(w.markers, wx, wy, 170, 6, 6, true);
      break;
    default:
      break;
  }
}

// Sets the mode only: unlike the hold at a point, it writes no goal and adds no marker.
void PanelHold(CraftTable& crafts) {
  for (int i = 1; i <= crafts.CraftCount; ++i) {
    if (crafts[i].Selected == CraftSelected && crafts[i].Side == 1) SetMode(crafts, ModeHold, i);
  }
}

void MapMoveOrder(Orders& o, World& w, int16_t px, int16_t py, int16_t mouseX, int16_t mouseY,
                  const Tables& t, RandomGen& rng) {
  CraftTable& crafts = w.crafts;
  o.LastOrder = OrderNone;
  for (int i = 1; i <= crafts.CraftCount; ++i) {
    Craft& c = crafts[i];
    if (c.Selected != CraftSelected) continue;
    // SpreadGoal reads this offset, so it has to be drawn first; each craft gets its own spot
    // around the point.
    DrawOffset(c, rng);
    c.Target = 0;
    SetMode(crafts, ModeMove, i);
    SpreadGoal(c, px, py, t);
    o.LastOrder = OrderMove;
  }
  // The last argument is false because this position is in screen pixels, while GiveOrders passes
  // true with world positions.
  if (o.LastOrder == OrderMove) AddMarker(w.markers, mouseX, mouseY, 70, 6, 6, false);
}
