// The battle view: the world position of the view's top left pixel. A world
// position (x, y) is drawn at screen (x - ViewX, y - ViewY), unscaled.
#pragma once

#include <cstdint>

// The battle view's last column: the panel lies right of it, up to the
// screen's edge.
constexpr int16_t BattleViewRight = 279;

struct View {
  int32_t ViewX = 0;
  int32_t ViewY = 0;
};
