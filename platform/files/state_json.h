// The game's state as JSON, for tests and debugging.
#pragma once

#include <cstdint>
#include <ostream>

struct Craft;
struct Game;

void WriteStateJson(const Game& g, uint32_t frame, std::ostream& out);

// One craft's fields as the state writes them, without its index: for
// messages that show a craft.
void WriteCraftJson(const Craft& c, std::ostream& out);
