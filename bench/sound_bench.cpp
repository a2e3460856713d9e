// The cost of a frame's sound: the sounds found in the world's state, the
// voices started and one frame's samples mixed (1,319 pairs: two frames a
// tick at 48,000 a second), in a full table of craft fighting inside the
// view, where every shot and explosion is heard. The frame's budget is
// 1/36.4 s (27.5 ms); the sound is to take at most a thousandth of it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/kinds.h"
#include "battle/world.h"
#include "draw/view.h"
#include "math/random.h"
#include "math/tables.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound_events.h"

namespace {

// 200 ships in two lines across the view, each side's facing the other's;
// their shots fill the table's other hundred places.
void ViewMelee(World& w, RandomGen& rng, const Tables& t) {
  w = World{};
  SeedRandom(rng, 3);
  for (int i = 0; i < MaxCrafts - 100; ++i) {
    const auto side = static_cast<uint8_t>(1 + i % 2);
    const double x = 20 + (i / 2) % 50 * 5;
    const double y = (side == 1 ? 70 : 130) + Random(rng, 20);
    CreateShip(w.crafts, t, x, y, side == 1 ? 90 : 270, side, static_cast<uint8_t>(1 + i % 15));
  }
  // Each attacks its neighbour across the lines.
  for (int c = 1; c <= w.crafts.CraftCount; ++c) {
    w.crafts[c].Target = static_cast<int16_t>(c % 2 == 1 ? c + 1 : c - 1);
    SetMode(w.crafts, ModeAttack, c);
  }
}

void BM_SoundFrame(benchmark::State& state) {
  Tables t;
  InitSinTable(t);
  InitCosTable(t);
  auto w = std::make_unique<World>();
  RandomGen rng;
  ViewMelee(*w, rng, t);
  const View view{0, 0};
  auto events = std::make_unique<SoundEvents>();
  auto mixer = std::make_unique<Mixer>();
  std::vector<int16_t> out(2 * 1319);
  int frame = 0;
  int64_t found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (++frame == 200) {
      ViewMelee(*w, rng, t);
      frame = 0;
    }
    UpdateWorld(*w, rng, t);
    state.ResumeTiming();
    FindSoundEvents(*w, view, *events);
    mixer->Start(*events);
    mixer->Mix(out.data(), 1319);
    found += events->Count;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["sounds"] =
      benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

// The mixer alone: a frame's samples with every voice sounding, of every
// kind, restarted as they end.
void BM_MixFullVoices(benchmark::State& state) {
  auto mixer = std::make_unique<Mixer>();
  SoundEvents events;
  for (int i = 0; i < MaxVoices; ++i)
    events.Events[static_cast<size_t>(events.Count++)] =
        SoundEvent{static_cast<SoundKind>(i % SoundKinds), 20000 + 700 * i, 30000 - 900 * i};
  std::vector<int16_t> out(2 * 1319);
  for (auto _ : state) {
    if (mixer->Sounding() < MaxVoices) mixer->Start(events);
    mixer->Mix(out.data(), 1319);
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

BENCHMARK(BM_MixFullVoices)->Name("Sound/MixAllVoicesFrame")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoundFrame)->Name("Sound/Melee300Frame")->Unit(benchmark::kMicrosecond);
