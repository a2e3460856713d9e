// Whole frames of the game on its own data: the world update, the command view
// with its drawing, the overlay, the cursor and the two page copies, measured
// side by side with the frame budget of the original machine (two frames per
// timer tick: 65,536 / 1,193,182 / 2 s = 27.47 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "battle/kinds.h"
#include "platform/headless/headless.h"
#include "shell/game.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameBudgetUs = 65536.0 / 1193182.0 / 2.0 * 1e6;

// A copy of the game's data in a scratch directory: the game writes its logs
// where it runs.
fs::path DataCopy() {
  const fs::path dir = fs::temp_directory_path() / "kestrom-frame-bench";
  fs::remove_all(dir);
  fs::copy(KESTROM_DATA_DIR, dir, fs::copy_options::recursive);
  return dir;
}

struct Session {
  explicit Session(uint64_t seed) : dir(DataCopy()), pc(backend), dos(dir, out, "") {
    pc.SeedOverride = seed;
    game = std::make_unique<Game>(pc, dos);
    StartProgram(*game);
    pc.Mouse().SetPosition(280, 100);  // the middle of the view: no edge scrolling
  }
  fs::path dir;
  HeadlessBackend backend{true};
  PC pc;
  std::ostringstream out;
  Dos dos;
  std::unique_ptr<Game> game;
};

// The frame's share of the budget in percent: elapsed time over iterations x budget.
void Report(benchmark::State& state) {
  state.counters["budget_us"] = kFrameBudgetUs;
  state.counters["pct_of_budget"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudgetUs * 1e-6 / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The opening battle as the game starts it, the player's fleet sent at the enemy.
void BM_FrameOpeningBattle(benchmark::State& state) {
  Session s(12345);
  CraftTable& crafts = s.game->world.crafts;
  for (int i = 1; i <= crafts.CraftCount; ++i) {
    if (crafts[i].Side != 1) continue;
    crafts[i].Target = 0;
    SetMode(crafts, ModeMove, i);
    crafts[i].GoalX = 400;
    crafts[i].GoalY = 400;
  }
  for (auto _ : state)
    RunFrame(*s.game);
  Report(state);
}
BENCHMARK(BM_FrameOpeningBattle)->Unit(benchmark::kMicrosecond);

// A melee of 300 crafts, every one in view; the fallen are replaced as they die.
void BM_FrameMelee300InView(benchmark::State& state) {
  Session s(777);
  Game& g = *s.game;
  CraftTable& crafts = g.world.crafts;
  auto topUp = [&] {
    while (crafts.CraftCount < MaxCrafts) {
      const auto side = static_cast<uint8_t>(1 + crafts.CraftCount % 2);
      CreateShip(crafts, g.tables, Random(g.rng, 280), Random(g.rng, 200), Random(g.rng, 360), side,
                 static_cast<uint8_t>(1 + Random(g.rng, 15)));
    }
  };
  topUp();
  for (int i = 1; i <= crafts.CraftCount; ++i)
    crafts[i].Selected = CraftSelected;  // brackets too
  for (auto _ : state) {
    RunFrame(g);
    topUp();
  }
  Report(state);
}
BENCHMARK(BM_FrameMelee300InView)->Unit(benchmark::kMicrosecond);

}  // namespace
