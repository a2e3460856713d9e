// The window's title: the battle at a glance, "Kestrom — your fleet 40 · enemy
// 51", with "paused" while the game is paused and "F1 help" until the help
// card has been shown.
#pragma once

#include <optional>
#include <string>

#include "battle/craft.h"

struct FleetCounts {
  int Yours = 0;  // ships of side 1
  int Enemy = 0;  // ships of side 2
  bool operator==(const FleetCounts&) const = default;
};

// The living ships of each side; projectiles are not ships.
FleetCounts CountFleets(const CraftTable& table);

// counts: none before the battle has begun.
std::string WindowTitle(const std::optional<FleetCounts>& counts, bool paused, bool helpHint);
