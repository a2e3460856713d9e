// The game's one random generator.
//
// A PCG32 (permuted congruential generator, XSH RR output) with an exact draw
// of whole numbers below n by rejection, so that a seed gives the same battle
// with every compiler and standard library.
#pragma once

#include <cstdint>

struct RandomGen {
  uint64_t State = 0x853c49e6748fea9bULL;
  uint64_t Increment = 0xda3e39cb94b95bdbULL;
};

// Seeds the generator; the same seed always gives the same sequence.
void SeedRandom(RandomGen& rng, uint64_t seed);

// The next raw 32-bit output.
uint32_t NextRandom(RandomGen& rng);

// Random(n): a uniformly drawn whole number 0 .. n - 1; 0 when n <= 0.
int32_t Random(RandomGen& rng, int32_t n);
