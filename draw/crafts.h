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

// Draws one craft of the table into page: its goal line, then (when in view)
// its shape or turned picture, its brackets and its status bars. A drawn
// picture's spans go into c.Width and c.Height.
void DrawCraft(Page& page, Craft& c, const Clip& clip, const View& view, const DrawState& state,
               const Dreh2D& pictures, const Tables& t, RandomGen& rng);

// Corner brackets around c: mode 1 in colour 70, mode 2 in the side's colour,
// any other mode nothing.
void DrawBrackets(uint8_t mode, Page& page, const Craft& c, const Clip& clip, const View& view);

// The shield and hull bars under c, while state.ShowStatusBars is true.
void DrawStatusBars(Page& page, const Craft& c, const Clip& clip, const View& view,
                    const DrawState& state);
