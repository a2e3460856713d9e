// Orders to the selected crafts.
#pragma once

#include <cstdint>

constexpr int16_t MoveSpread = 70;

struct Orders {
  uint8_t LastOrder = 0;  // 0 none, 1 move, 2 escort, 3 attack, 4 hold at a point
};
