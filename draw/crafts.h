// Craft drawing: ships as their turned pictures, projectiles as small shapes,
// goal lines, corner brackets and status bars.
#pragma once

#include <cstdint>

#include "battle/craft.h"
#include "draw/view.h"
#include "lib/gl_vgr.h"
#include "math/random.h"
#include "math/tables.h"
#include "sprites/dreh2d.h"

struct DrawState {
  bool ShowTargetLines = false;
  bool ShowStatusBars = true;
};

// The colour that stands for a side code.
uint8_t SideColour(uint8_t side);
