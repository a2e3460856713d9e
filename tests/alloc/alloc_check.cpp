// No frame allocates: the heap is used during start-up only. This binary
// replaces the global operator new to count every allocation, then plays a
// random session (battle, command view and map view) and checks that the count
// does not move after start-up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>

#include "shell/game.h"
#include "shell/program.h"
#include "support/fixture.h"
#include "support/random_input.h"

namespace {
std::atomic<uint64_t> gAllocations{0};
}

void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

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
      atStart = gAllocations.load();
      return;
    }
    altFrames += game->input.AltDown;
    uint64_t now = gAllocations.load();
    if (now != atStart && grownAt == 0) {
      grownAt = frame;
      grownBy = now - atStart;
    }
  };
  EXPECT_EQ(RunProgram(*game), 0) << out.str();
  EXPECT_EQ(grownAt, 0u) << grownBy << " allocations by frame " << grownAt;
  EXPECT_GT(altFrames, 100) << "the session should spend time in the map view";
}
