// A headless machine whose player is a seeded random generator: mouse moves,
// clicks, drags, right and middle clicks, Alt, the group and scale keys, and
// bursts of the test keys that fill and drain the craft table.
#pragma once

#include <cstdint>

#include "math/random.h"
#include "platform/headless/headless.h"

class RandomPlayer : public HeadlessBackend {
 public:
  explicit RandomPlayer(uint64_t seed) : HeadlessBackend(true) { SeedRandom(rng_, seed); }
  void FrameStart(PC& pc, uint32_t frame) override;

 private:
  void Act(PC& pc);
  RandomGen rng_;
  int burstKey_ = 0;   // a test key being typed again and again
  int burstLeft_ = 0;  // frames left of the burst
};
