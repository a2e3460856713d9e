// A long session of random play, with the battle's invariants checked after
// every frame. KESTROM_SOAK_FRAMES sets its length (100,000 by default).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "shell/game.h"
#include "shell/program.h"
#include "support/fixture.h"
#include "support/random_input.h"

namespace {

// strtol gives 0 for text without a leading number, so "abc", "0" and "-5" all fall back to
// 100,000, while "250x" runs 250 frames.
uint32_t SoakFrames() {
  const char* v = std::getenv("KESTROM_SOAK_FRAMES");
  if (v == nullptr) return 100000;
  long n = std::strtol(v, nullptr, 10);
  return n > 0 ? static_cast<uint32_t>(n) : 100000;
}

// Empty when the tables hold together; otherwise what is wrong.
std::string CheckWorld(const World& w) {
  std::ostringstream fault;
  const CraftTable& t = w.crafts;
  if (t.CraftCount > MaxCrafts) fault << "CraftCount " << t.CraftCount;
  // Slots count from 1. The second bound keeps the loop inside the table when CraftCount itself is
  // the fault just noted.
  for (int i = 1; i <= t.CraftCount && i <= MaxCrafts; ++i) {
    const Craft& c = t[i];
    if (c.Slot != i) fault << " craft " << i << " has Slot " << c.Slot;
    if (c.Target < 0 || c.Target > t.CraftCount) fault << " craft " << i << " Target " << c.Target;
    if (c.SavedTarget < 0 || c.SavedTarget > t.CraftCount)
      fault << " craft " << i << " SavedTarget " << c.SavedTarget;
    // Asked as "not within range" so that a NaN heading is caught: it would slip through a test
    // for below 0 or above 360. 360 itself is allowed.
    if (!(c.Heading >= 0.0 && c.Heading <= 360.0))
      fault << " craft " << i << " Heading " << c.Heading;
    if (!std::isfinite(c.X) || !std::isfinite(c.Y)) fault << " craft " << i << " off the map";
  }
  if (w.explosions.ExplosionCount > MaxExplosions) fault << " ExplosionCount";
  if (w.markers.MarkerCount > MaxMarkers) fault << " MarkerCount";
  if (w.CameraMode == CameraFollow && (w.CameraCraft < 1 || w.CameraCraft > t.CraftCount))
    fault << " CameraCraft " << w.CameraCraft;
  return fault.str();
}

}  // namespace

TEST(Soak, RandomPlayKeepsTheBattleWhole) {
  std::filesystem::path dir = fixture::GameDataCopy("soak");
  const uint32_t frames = SoakFrames();
  // Both seeds are fixed, so a fault comes back at the same frame for the same length.
  RandomPlayer player(20261222);
  player.SetLastFrame(frames);
  PC pc(player);
  pc.SeedOverride = 4242;
  std::ostringstream out;
  Dos dos(dir, out, "");
  auto game = std::make_unique<Game>(pc, dos);
  std::string firstFault;
  uint32_t faultFrame = 0;
  int peakCrafts = 0;
  // Set once the game exists, because the hook reads its world, and before RunProgram, which plays
  // the frames.
  player.OnFrameEnd = [&](uint32_t frame) {
    // The first fault is kept, as later ones may just follow from it. peakCrafts stops growing
    // then too, so an early fault can also fail the peak check below.
    if (frame == 0 || !firstFault.empty()) return;
    peakCrafts = std::max<int>(peakCrafts, game->world.crafts.CraftCount);
    std::string fault = CheckWorld(game->world);
    if (!fault.empty()) {
      firstFault = fault;
      faultFrame = frame;
    }
  };
  int code = RunProgram(*game);
  EXPECT_EQ(code, 0) << out.str();
  EXPECT_EQ(pc.Frame(), frames);
  EXPECT_EQ(firstFault, "") << "after frame " << faultFrame;
  EXPECT_EQ(peakCrafts, MaxCrafts) << "the bursts of test keys should fill the table";
  EXPECT_EQ(out.str().find("arcsin"), std::string::npos);
}
