// One picture that shows the whole data set at a glance: the palette (a 16 x
// 16 grid and the ramps of ten), every ship enlarged three times with its
// kind, grouped by fleet (yours, the enemy's, neutral), the explosion frames
// with their slots and the background.
#pragma once

#include "tools/common/png_file.h"

IndexedPng MakeContactSheet();
