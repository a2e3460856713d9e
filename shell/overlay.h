// The status overlay and the mouse cursor, drawn over every frame.
#pragma once

#include <cstdint>

struct Game;

struct Overlay {
  uint8_t CursorKind = 1;  // 1 nothing, 2 side 1, 3 side 2, other: another side; 0 hides
};

void DrawStatusOverlay(Game& g);
void DrawMouseCursor(Game& g);
