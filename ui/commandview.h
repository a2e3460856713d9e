// The command view: selection, pointing, following, orders, the panel button,
// the group keys, then the scene.
#pragma once

#include <cstdint>

struct Game;

struct CommandViewState {
  uint16_t PointedCraft = 0;
  bool GroupMode = false;
};

void CommandView(Game& g);
