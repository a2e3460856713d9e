// The game's palette, "game2.pal".
//
// Colours come in ramps of ten: the indices 10k + 1 .. 10k + 10 run from dark
// to bright, so the game darkens a colour c by drawing c - 1, c - 3 or c - 6.
// The colours the game names sit at the bright end of their ramp.
#pragma once

#include <cstdint>

#include "tools/common/pal_file.h"

// The colours the game draws with, and the ramps our pictures are shaded from.
// A ramp is named by the index below its darkest shade: shade n (1..10) of
// the ramp R is the index R + n.
namespace Ramp {
constexpr int Grey = 0;       // 1..10: the stars' greys, brighter for faster stars
constexpr int Red = 10;       // 20: the enemy's side
constexpr int Green = 20;     // 30: the player's side; 29 the overlay text, 26 the button
constexpr int Amber = 30;     // 40: side 3
constexpr int Purple = 40;    // 50: side 4
constexpr int Iron = 50;      // 51..60: dark neutral metal for engines and fittings
constexpr int Yellow = 60;    // 70: orders, markers, highlight brackets
constexpr int Silver = 70;    // 80: end marks of the status bars
constexpr int Blue = 80;      // 90: shields, goal lines, blue weapons
constexpr int Orange = 90;    // 100: hull bars; 91..99 the rust of the enemy's ships
constexpr int Steel = 100;    // ship plating, cool grey-blue
constexpr int Bronze = 110;   // ship plating, warm
constexpr int Shadow = 120;   // deep blue-grey for recesses and the panel
constexpr int Fire = 130;     // explosions: dark red through orange to white
constexpr int Smoke = 140;    // explosions fading out
constexpr int Pink = 150;     // 160: a weapon colour
constexpr int Cyan = 160;     // 170: a weapon colour, hold markers, projectiles' side
constexpr int Violet = 170;   // 180: a weapon colour
constexpr int Glass = 180;    // cockpits and windows
constexpr int Glow = 190;     // engine flames
constexpr int Nebula = 200;   // the faint nebula of the background, all darker than star 1
constexpr int Console = 210;  // the panel's metal
constexpr int Lamp = 220;     // the panel's lamps, amber; the lamps of the neutral ships
constexpr int Signal = 230;   // green running lights of the player's ships
constexpr int Crimson = 240;  // dark red plating of the enemy's ships, bright red their lamps
constexpr int Dark = 250;     // 251..255: five near-black greys
}  // namespace Ramp

Palette MakePalette();
