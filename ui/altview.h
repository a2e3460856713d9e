// The Alt view: a scaled map of the battle while Alt is held.
#pragma once

#include <cstdint>

struct Game;

struct AltViewState {
  uint16_t MapScale = 9;  // one map pixel stands for MapScale world pixels, 1..100
};

void AltView(Game& g);
