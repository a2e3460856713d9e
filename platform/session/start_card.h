// The card a page starts with: the PC stands still under it until the
// player's first click, which places the game's cursor where it falls, so
// that nothing moves before the player has touched anything. Drawn over the
// presented picture only, like the pause banner.
#pragma once

#include "platform/session/host_picture.h"

// The card's lines, from the top.
extern const char* const StartCardLines[3];

void DrawStartCard(RgbPicture& pic);
