// Markers and explosions: the crosshairs that acknowledge orders and the
// animated explosions, drawn over the crafts of the battle view.
#pragma once

#include <cstdint>

#include "battle/world.h"
#include "draw/view.h"
#include "lib/gl_vgr.h"
#include "sprites/v2d.h"

// The animation slot of an explosion of kind with framesLeft frames to go; 0
// when the count has no frame (the last frame of its life).
uint16_t ExplosionSlot(uint16_t kind, uint16_t framesLeft);

// Draws m: sweeping in from the view's edges while more than 16 frames are
// left, then the full crosshair; in the last nine frames m.Colour darkens by one per drawing.
void DrawMarker(Page& page, Marker& m, const Clip& clip, const View& view);

// Draws the current frame of e centred on its position; the frame's spans go
// into e.Width and e.Height.
void DrawExplosion(Page& page, Explosion& e, const Clip& clip, const View& view, const V2D& frames);
