// Seeking in a replay: the game run again from the recording's start at
// headless speed, as every host session does it (HostSession). How many
// frames a second a seek runs, and how long a jump to the end of a
// 100,000-frame recording (46 minutes of the game) takes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/replay/script.h"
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

}  // namespace
