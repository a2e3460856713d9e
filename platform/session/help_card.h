// The help card: the controls, short, drawn by the host over the picture.
#pragma once

#include <span>

#include "platform/session/host_picture.h"

struct HelpEntry {
  const char* Input;
  const char* Effect;
};

extern const char* const HelpCardTitle;
extern const char* const HelpCardFooter;
// gifs: the host makes animated GIFs (Shift+F12).
std::span<const HelpEntry> HelpCardEntries(bool gifs = true);

// Where the card lies in the picture.
struct HelpCardBox {
  int X, Y, W, H;
};
HelpCardBox HelpCardPlace();

void DrawHelpCard(RgbPicture& pic, bool gifs = true);
