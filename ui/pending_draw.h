// Placeholders until the drawing modules land: the line, rectangle, font and
// scene drawing calls that the player interface makes. At the merge this file
// goes and its includes point at lib/lines.h, lib/rects.h, lib/font.h,
// draw/crafts.h and draw/markers.h.
#pragma once

#include <cstdint>
#include <string>

#include "battle/craft.h"
#include "battle/world.h"
#include "draw/crafts.h"
#include "draw/view.h"
#include "lib/gl_vgr.h"
#include "lib/maus.h"
#include "lib/rects.h"
#include "math/random.h"
#include "math/tables.h"
#include "sprites/dreh2d.h"
#include "sprites/v2d.h"

// lib/lines.h
void DrawLine(const Clip& clip, int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour,
              Page& page);
void DrawLineReal(const Clip& clip, double x1, double y1, double x2, double y2, uint8_t colour,
                  Page& page);

// lib/rects.h
bool MouseInRect(const MouseRegs& regs, const Rect& r);
void DrawRect(const Clip& clip, uint8_t colour, Page& page, const Rect& r);

// lib/font.h
void DrawText(const Clip& clip, int16_t x, int16_t y, const std::string& text, uint8_t colour,
              Page& page);

// draw/crafts.h
void DrawCraft(Page& page, Craft& c, const Clip& clip, const View& view, const DrawState& ds,
               const Dreh2D& d2d, const Tables& t, RandomGen& rng);
void DrawBrackets(uint8_t mode, Page& page, const Craft& c, const Clip& clip, const View& view);
void DrawStatusBars(Page& page, const Craft& c, const Clip& clip, const View& view,
                    const DrawState& ds);

// draw/markers.h
void DrawMarker(Page& page, Marker& m, const Clip& clip, const View& view);
void DrawExplosion(Page& page, Explosion& e, const Clip& clip, const View& view, const V2D& v2d);
