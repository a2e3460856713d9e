// The status overlay and the mouse cursor, drawn over every frame.
#pragma once

#include <cstdint>

#include "draw/view.h"
#include "lib/gl_vgr.h"
#include "lib/maus.h"

struct Game;

struct Overlay {
  uint8_t CursorKind = 1;  // 1 nothing, 2 side 1, 3 side 2, other: another side; 0 hides
};

// The five lines in the top left corner: spare time, frame rate, the world
// position under the mouse and the key of the frame, in colour 29.
void DrawStatusOverlay(Page& page, const Clip& clip, int32_t idleCount, uint16_t frameRate,
                       const MouseRegs& mouse, const View& view, uint8_t key);

// The arrow-head cursor at the mouse position in the colour of CursorKind,
// over the right panel too; CursorKind goes back to 1.
void DrawMouseCursor(Page& page, Clip& clip, Overlay& overlay, const MouseRegs& mouse);

// The same for the game's back page; the overlay counts the frame for FrameRate.
void DrawStatusOverlay(Game& g);
void DrawMouseCursor(Game& g);
