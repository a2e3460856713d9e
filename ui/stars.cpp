#include "ui/stars.h"

void InitStar(Star& s, RandomGen& rng, const Clip& clip) {
  s.x = Random(rng, clip.ClipRight + 1);
  s.y = Random(rng, clip.ClipBottom + 1);
  s.colour = static_cast<uint8_t>(Random(rng, 8) + 1);
}

void DoneStar(Star&) {}
