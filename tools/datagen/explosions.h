// The thirteen explosion frames, in the order the game loads them into its
// frame slots 1..13: a small blast (slots 1-3), a ring blast that the game
// loads but never shows (4-6), and the big blast of a dying ship (7-13).
#pragma once

#include <string>
#include <vector>

#include "tools/common/ep_file.h"

struct NamedPicture {
  std::string Name;  // file name within "ep", lower case
  EpPicture Picture;
};

std::vector<NamedPicture> MakeExplosionFrames();
