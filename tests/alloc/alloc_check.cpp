// No frame allocates: the heap is used during start-up only. With the global
// operator new of heap_hook counting every allocation, this plays a random
// session (battle, command view and map view) and checks that the count does
// not move after start-up.
#include <gtest/gtest.h>

#include <sstream>

#include "alloc/heap_hook.h"
#include "shell/game.h"
#include "shell/program.h"
#include "support/fixture.h"
#include "support/random_input.h"

TEST(Allocation, NoFrameAllocatesAfterStartUp) {
  std::filesystem::path dir = fixture::GameDataCopy("alloc");
  RandomPlayer player(77);
  player.SetLastFrame(5000);
  PC pc(player);
  pc.SeedOverride = 1;
  std::ostringstream out;
  Dos dos(dir, out, "");
  auto game = std::make_unique<Game>(pc, dos);
  uint64_t atStart = 0;
  uint64_t grownAt = 0;
  uint64_t grownBy = 0;
  int altFrames = 0;
  player.OnFrameEnd = [&](uint32_t frame) {
    if (frame == 0) {
      atStart = Heap.Allocations.load();
      return;
    }
    altFrames += game->input.AltDown;
    uint64_t now = Heap.Allocations.load();
    if (now != atStart && grownAt == 0) {
      grownAt = frame;
      grownBy = now - atStart;
    }
  };
  EXPECT_EQ(RunProgram(*game), 0) << out.str();
  EXPECT_EQ(grownAt, 0u) << grownBy << " allocations by frame " << grownAt;
  EXPECT_GT(altFrames, 100) << "the session should spend time in the map view";
}
