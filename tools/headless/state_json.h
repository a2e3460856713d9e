// The game's state as JSON, for tests and debugging.
#pragma once

#include <cstdint>
#include <ostream>

struct Game;

void WriteStateJson(const Game& g, uint32_t frame, std::ostream& out);
