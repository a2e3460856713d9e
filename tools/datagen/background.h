// The background picture "ep\bgpic.ep", 320 x 200: deep space behind the
// battle view (columns 0..279), dark enough that the stars (colours 1..8) and
// the ships stand out, and the console panel in columns 280..319 with the
// socket of the one panel button.
#pragma once

#include "tools/common/ep_file.h"

constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int PanelLeft = 280;

// The game draws the button's outline on this square every frame.
constexpr int ButtonLeft = 300, ButtonTop = 170, ButtonRight = 316, ButtonBottom = 186;

EpPicture MakeBackground();
