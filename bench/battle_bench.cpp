// The cost of one world update: the opening battle, and a melee of a full
// table. Times are per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/kinds.h"
#include "battle/world.h"
#include "math/random.h"
#include "math/tables.h"

namespace {

Tables MakeTables() {
  Tables t;
  InitSinTable(t);
  InitCosTable(t);
  return t;
}

// The opening fleets with the player's ships sent into the enemy's square,
// as the move order of the interface sends them.
void OpeningBattle(World& w, RandomGen& rng, const Tables& t) {
  w = World{};
  SeedRandom(rng, 1);
  CreateOpeningFleets(w.crafts, rng, t);
  for (int c = 1; c <= w.crafts.CraftCount; ++c) {
    if (w.crafts[c].Side != 1) continue;
    w.crafts[c].Target = 0;
    SetMode(w.crafts, ModeMove, c);
    w.crafts[c].GoalX = Random(rng, 800);
    w.crafts[c].GoalY = Random(rng, 800);
  }
}

// A full table: 150 ships a side, all within 100 pixels of one another.
void Melee(World& w, RandomGen& rng, const Tables& t) {
  w = World{};
  SeedRandom(rng, 2);
  for (int i = 0; i < MaxCrafts; ++i) {
    double x = Random(rng, 70);
    double y = Random(rng, 70);
    double heading = Random(rng, 360);
    CreateShip(w.crafts, t, x, y, heading, static_cast<uint8_t>(1 + i % 2),
               static_cast<uint8_t>(Random(rng, 15) + 1));
  }
}

// Runs frames from a fresh setup, starting it again every `restart` frames
// so that the battle measured stays the one named.
template <void (*Setup)(World&, RandomGen&, const Tables&)>
void BM_UpdateWorld(benchmark::State& state) {
  const Tables t = MakeTables();
  auto w = std::make_unique<World>();
  RandomGen rng;
  const int restart = static_cast<int>(state.range(0));
  Setup(*w, rng, t);
  int frame = 0;
  int64_t crafts = 0;
  for (auto _ : state) {
    if (frame == restart) {
      state.PauseTiming();
      Setup(*w, rng, t);
      frame = 0;
      state.ResumeTiming();
    }
    UpdateWorld(*w, rng, t);
    crafts += w->crafts.CraftCount;
    ++frame;
    benchmark::ClobberMemory();
  }
  state.counters["crafts"] =
      benchmark::Counter(static_cast<double>(crafts), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_UpdateWorld<OpeningBattle>)
    ->Name("UpdateWorld/OpeningBattle")
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateWorld<Melee>)
    ->Name("UpdateWorld/Melee300")
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
