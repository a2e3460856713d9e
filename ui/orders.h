// Orders to the selected crafts: move to an area, escort, attack, hold at a
// point, hold. Each order writes the order fields of every selected craft,
// sets its mode and adds one crosshair marker where the order went.
#pragma once

#include <cstdint>

#include "battle/world.h"
#include "draw/view.h"
#include "math/random.h"
#include "math/tables.h"
#include "ui/mousestate.h"

// A moving craft's goal lies up to MoveSpread - 1 pixels from the clicked point.
constexpr int16_t MoveSpread = 70;

constexpr uint8_t OrderNone = 0;
constexpr uint8_t OrderMove = 1;
constexpr uint8_t OrderEscort = 2;
constexpr uint8_t OrderAttack = 3;
constexpr uint8_t OrderHoldAt = 4;

struct Orders {
  uint8_t LastOrder = OrderNone;  // the kind of order given in this frame, for its marker
};

// The command view's orders: a middle click (or Shift with a right click)
// holds the selected side-1 ships facing the point; a right click moves,
// escorts or attacks by what the mouse points at.
void GiveOrders(Orders& o, World& w, const MouseState& m, bool shiftDown, int16_t mouseX,
                int16_t mouseY, uint16_t pointedCraft, const View& view, const Tables& t,
                RandomGen& rng);

// The panel button: the selected side-1 ships hold where they are.
void PanelHold(CraftTable& crafts);

// The map's order: every selected craft moves to a spread point around the
// world point (px, py); the marker goes at the mouse, on the screen.
void MapMoveOrder(Orders& o, World& w, int16_t px, int16_t py, int16_t mouseX, int16_t mouseY,
                  const Tables& t, RandomGen& rng);
