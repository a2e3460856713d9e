// A refused heap block during start-up is run-time error 203, wherever it is
// asked for. With the failing allocator of heap_hook, the game starts once for
// every block (and every allocation) of its start-up with that one refused.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>

#include "alloc/heap_hook.h"
#include "lib/gl_speed.h"
#include "platform/headless/headless.h"
#include "shell/game.h"
#include "shell/program.h"
#include "support/fixture.h"

namespace {

struct StartUp {
  int Code = -1;
  std::string Out;
  std::vector<std::string> Log;
  bool TextMode = false;
  bool TimerRestored = false;
  uint64_t Counted = 0;  // allocations of the size counted during the start-up
};

// The game's start-up (and one frame, when it gets there) with the refuse-th
// allocation of at least minSize bytes refused (0: none).
StartUp Start(const std::filesystem::path& dir, size_t minSize, uint64_t refuse) {
  HeadlessBackend backend(true);
  backend.SetLastFrame(1);
  PC pc(backend);
  pc.SeedOverride = 1;
  std::ostringstream out;
  Dos dos(dir, out, "");
  auto game = std::make_unique<Game>(pc, dos);
  const InterruptHandler system = pc.GetVector(TimerInterrupt);
  backend.OnFrameEnd = [](uint32_t frame) {
    if (frame == 0) Heap.Watching = false;  // the start-up is over
  };
  Heap.Watched = 0;
  Heap.Refuse = refuse;
  Heap.MinSize = minSize;
  Heap.Watching = true;
  StartUp s;
  s.Code = RunProgram(*game);
  Heap.Watching = false;
  s.Counted = Heap.Watched.load();
  s.Out = out.str();
  s.Log = fixture::Lines(fixture::ReadText(dir / "kestrom.log"));
  s.TextMode = pc.VideoMode() == VideoModeText;
  s.TimerRestored = pc.GetVector(TimerInterrupt) == system;
  return s;
}

// A start-up without refusal, after a first one: the first run also makes the
// allocations that happen once in a process (the streams' and the library's
// own), which later runs do not repeat.
StartUp Reference(const std::filesystem::path& dir, size_t minSize) {
  Start(dir, minSize, 0);
  return Start(dir, minSize, 0);
}

bool IsHeapOverflowLine(const std::string& out) {
  static const std::regex line("Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\\.\n");
  return std::regex_match(out, line);
}

std::filesystem::path SmallData(const std::string& name) {
  std::filesystem::path dir = fixture::TempDir(name);
  fixture::WriteData(dir, {.Pictures = 2});
  return dir;
}

}  // namespace

TEST(RefusedBlocks, EveryStoreAndPageRefusedIsHeapOverflow) {
  const std::filesystem::path dir = SmallData("refused-blocks");
  constexpr size_t kBlock = 16 * 1024;  // the stores and the pages; no name or line is this big
  const StartUp normal = Reference(dir, kBlock);
  ASSERT_EQ(normal.Code, 0) << normal.Out;
  ASSERT_GT(normal.Counted, 0u);
  std::set<std::string> stages;
  for (uint64_t k = 1; k <= normal.Counted; ++k) {
    const StartUp s = Start(dir, kBlock, k);
    ASSERT_GE(s.Counted, k) << "block " << k << " was never asked for";
    EXPECT_EQ(s.Code, 203) << "block " << k;
    EXPECT_TRUE(IsHeapOverflowLine(s.Out)) << "block " << k << ": " << s.Out;
    EXPECT_TRUE(s.TextMode) << "block " << k;
    EXPECT_TRUE(s.TimerRestored) << "block " << k;
    ASSERT_FALSE(s.Log.empty()) << "block " << k;
    stages.insert(s.Log.back());
  }
  EXPECT_EQ(stages, (std::set<std::string>{"setting Dreh2D...", "setting V2D...",
                                           "setting up 2 virtual pages..."}));
}

TEST(RefusedBlocks, AnyAllocationOfTheStartUpRefusedIsHeapOverflow) {
  const std::filesystem::path dir = SmallData("refused-any");
  const StartUp normal = Reference(dir, 0);
  ASSERT_EQ(normal.Code, 0) << normal.Out;
  for (uint64_t k = 1; k <= normal.Counted; ++k) {
    const StartUp s = Start(dir, 0, k);
    ASSERT_GE(s.Counted, k) << "allocation " << k << " was never asked for";
    ASSERT_EQ(s.Code, 203) << "allocation " << k << ": " << s.Out;
    EXPECT_TRUE(IsHeapOverflowLine(s.Out)) << "allocation " << k << ": " << s.Out;
    EXPECT_TRUE(s.TextMode) << "allocation " << k;
    EXPECT_TRUE(s.TimerRestored) << "allocation " << k;
    // The log ends at a stage of the normal start-up.
    ASSERT_LE(s.Log.size(), normal.Log.size()) << "allocation " << k;
    EXPECT_TRUE(std::equal(s.Log.begin(), s.Log.end(), normal.Log.begin())) << "allocation " << k;
  }
}
