#include "tools/headless/state_json.h"

#include "shell/game.h"

// TODO(battle issue): every field of every table.
void WriteStateJson(const Game& g, uint32_t frame, std::ostream& out) {
  out << "{\"frame\": " << frame << ", \"ViewX\": " << g.view.ViewX
      << ", \"ViewY\": " << g.view.ViewY << ", \"CraftCount\": " << g.world.crafts.CraftCount
      << "}\n";
}
