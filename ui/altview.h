// The Alt view: a scaled map of the battle while Alt is held. Every craft is
// one pixel in its side's colour, the command view's area a rectangle; the
// left button moves that area, a right press sends the selection.
#pragma once

#include <cstdint>

struct Game;

constexpr uint16_t MinMapScale = 1;
constexpr uint16_t MaxMapScale = 100;

struct AltViewState {
  uint16_t MapScale = 9;  // one map pixel stands for MapScale world pixels, 1..100
};

void AltView(Game& g);
