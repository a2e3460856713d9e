// The command view: selection, pointing, following, orders, the panel button,
// the group keys, then the scene.
#pragma once

#include <cstdint>

#include "battle/craft.h"
#include "ui/mousestate.h"

struct Game;

struct CommandViewState {
  uint16_t PointedCraft = 0;  // the ship under the mouse in the battle view, 0 = none
  bool GroupMode = false;     // the next digit key assigns a group instead of selecting one
};

void CommandView(Game& g);

// Deselects all 300 entries of the craft table, unless Shift is held.
void ClearSelection(CraftTable& crafts, bool shiftDown);

// The craft's hit box (half its last drawn spans around its position)
// overlaps the sorted selection box, strictly on all four sides.
bool InBox(const Craft& c, const MouseState& m);
