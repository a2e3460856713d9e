#include "math/random.h"

void SeedRandom(RandomGen& rng, uint64_t seed) {
  rng.State = 0;
  rng.Increment = (seed << 1u) | 1u;
  NextRandom(rng);
  rng.State += 0x853c49e6748fea9bULL ^ seed;
  NextRandom(rng);
}

uint32_t NextRandom(RandomGen& rng) {
  uint64_t old = rng.State;
  rng.State = old * 6364136223846793005ULL + rng.Increment;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int32_t Random(RandomGen& rng, int32_t n) {
  if (n <= 0) return 0;
  auto bound = static_cast<uint32_t>(n);
  // Reject the top partial block of the 32-bit range so that every result is
  // equally likely.
  uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    uint32_t r = NextRandom(rng);
    if (r >= threshold) return static_cast<int32_t>(r % bound);
  }
}
