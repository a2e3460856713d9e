// Seeking in a replay: the game run again from the recording's start at
// headless speed, as every host session does it (HostSession). How many
// frames a second a seek runs, and how long a jump to the end of a
// 100,000-frame recording (46 minutes of the game) takes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/replay/keyframes.h"
#include "platform/replay/script.h"
#include "platform/session/host_session.h"
#include "support/fake_view.h"
#include "support/watch_host.h"

namespace {

namespace fs = std::filesystem;

fs::path DataCopy() {
  const fs::path dir = fs::temp_directory_path() / "kestrom-seek-bench";
  fs::remove_all(dir);
  fs::copy(KESTROM_DATA_DIR, dir, fs::copy_options::recursive);
  return dir;
}

// The README's battle, then every 1,500 frames ships for both sides, the
// whole fleet selected and sent somewhere else: a battle that goes on.
Script LongRecording(uint32_t frames) {
  std::ifstream in(fs::path(KESTROM_SOURCE_DIR) / "docs" / "battle.txt");
  std::stringstream text;
  text << in.rdbuf();
  for (uint32_t f = 1000, n = 0; f + 20 < frames; f += 1500, ++n) {
    text << f << " key s\n" << f + 1 << " key s\n" << f + 2 << " key f\n";
    text << f + 4 << " key 1\n" << f + 5 << " press shift\n";
    for (uint32_t g = 2; g <= 6; ++g)
      text << f + 4 + g << " key " << g << "\n";
    text << f + 11 << " release shift\n";
    text << f + 12 << " mouse " << 40 + n * 37 % 200 << " " << 30 + n * 53 % 150 << "\n";
    text << f + 13 << " press right\n" << f + 14 << " release right\n";
  }
  text << "# frames " << frames << "\n";
  // Read back as every recording is: from its file.
  const fs::path file = fs::temp_directory_path() / "kestrom-seek-bench-recording.txt";
  std::ofstream(file, std::ios::binary) << text.str();
  Script s;
  ScriptFileError error;
  if (!ReadScriptFile(file.string(), s, error)) throw std::runtime_error(error.Message);
  return s;
}

// A seek from the start to frame N: every frame up to it at headless speed.
void BM_SeekFramesPerSecond(benchmark::State& state) {
  const fs::path dir = DataCopy();
  const auto frames = static_cast<uint32_t>(state.range(0));
  const Script recording = LongRecording(frames);
  uint64_t run = 0;
  for (auto _ : state)
    run += watch::Watch(dir, recording, {{0, frames}}).FramesRun;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(run), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SeekFramesPerSecond)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The jump to the end of a long recording, from anywhere: the program
// started again, and its 100,000 frames.
void BM_JumpToTheEndOf100000Frames(benchmark::State& state) {
  const fs::path dir = DataCopy();
  const Script recording = LongRecording(100000);
  for (auto _ : state) {
    const watch::Result r = watch::Watch(dir, recording, {{0, 100000}});
    if (r.Landings.size() != 1 || r.Landings[0].Frame != 100000)
      state.SkipWithError("the seek did not land on frame 100,000");
  }
}
BENCHMARK(BM_JumpToTheEndOf100000Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- Through keyframes ---

// A session watching the recording, paused, the first pass done: a seek
// back to the start runs the program again and a seek to the last frame
// runs every frame, keeping keyframes on the way.
struct Watched {
  std::ostringstream out;
  std::unique_ptr<Dos> dos;
  fake::View view;
  std::unique_ptr<HostSession> session;

  Watched(const fs::path& dir, const Script& recording, uint32_t last) {
    dos = std::make_unique<Dos>(dir, out, "");
    SessionSetup setup;
    setup.Seed = recording.Seed;
    setup.Replay = recording;
    session = std::make_unique<HostSession>(view, *dos, std::move(setup), 0);
    view.Session = session.get();
    session->KeyDown(PressOf(HostKey::F9, TranslateKeyDown(HostKey::F9, 0, {}), false));
    Land(2);
    Land(1);
    Land(last);
  }
  void Land(uint32_t frame) {
    session->SeekTo(frame);
    while (session->Watch().Asked() || session->Watch().Fast())
      session->Advance(0);
  }
};

// After the first pass: from the middle to the end, then from the end back
// to the middle, each through the nearest keyframe.
void BM_KeyframeJumps(benchmark::State& state) {
  const fs::path dir = DataCopy();
  Watched w(dir, LongRecording(100000), 100000);
  const bool toEnd = state.range(0) == 1;
  const uint32_t from = toEnd ? 50000 : 100000;
  const uint32_t to = toEnd ? 100000 : 50000;
  for (auto _ : state) {
    state.PauseTiming();
    w.Land(from);
    state.ResumeTiming();
    w.Land(to);
    if (w.session->ShownFrame() != to) state.SkipWithError("the seek did not land");
  }
  state.SetLabel(toEnd ? "middle to the end" : "end back to the middle");
  state.counters["keyframes"] = static_cast<double>(w.session->KeyframesHeld().Count());
}
BENCHMARK(BM_KeyframeJumps)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The keyframes held after an hour of a battle (131,040 frames) watched
// through once.
void BM_KeyframesOfAnHour(benchmark::State& state) {
  const fs::path dir = DataCopy();
  const Script recording = LongRecording(131040);
  for (auto _ : state) {
    Watched w(dir, recording, 131040);
    const Keyframes& k = w.session->KeyframesHeld();
    state.counters["MB"] = static_cast<double>(k.Bytes()) / (1 << 20);
    state.counters["keyframes"] = static_cast<double>(k.Count());
    state.counters["spacing_frames"] = static_cast<double>(k.Spacing());
  }
}
BENCHMARK(BM_KeyframesOfAnHour)->Unit(benchmark::kMillisecond)->Iterations(1);

// Taking a keyframe of a battle 10,000 frames in, with half an hour's
// keyframes held: its cost, and that cost spread over the five seconds
// between two keyframes as a share of one frame's 27.5 ms.
void BM_TakingAKeyframe(benchmark::State& state) {
  const fs::path dir = DataCopy();
  Watched w(dir, LongRecording(10000), 10000);
  HostSession& s = *w.session;
  Keyframes store;
  uint32_t frame = 0;
  for (; frame < 65520; frame += Keyframes::Every)
    store.Add(TakeKeyframe(s.Machine(), s.CurrentGame(), store.AtOrBefore(frame), frame));
  for (auto _ : state) {
    store.Add(TakeKeyframe(s.Machine(), s.CurrentGame(), store.AtOrBefore(frame), frame));
    frame += Keyframes::Every;
  }
  state.counters["keyframes"] = static_cast<double>(store.Count());
  state.counters["MB"] = static_cast<double>(store.Bytes()) / (1 << 20);
}
BENCHMARK(BM_TakingAKeyframe)->Unit(benchmark::kMicrosecond);

}  // namespace
