// An .ep picture as an indexed PNG and back.
//
// The PNG's pixels are the picture's palette indices unchanged and its palette
// is the game's, each 6-bit intensity widened to 8 bits by Expand6To8. The ten
// header bytes of the .ep file travel in a tEXt chunk as twenty hex digits, so
// that a picture taken to PNG and back comes out byte for byte the same.
#pragma once

#include <string>

#include "tools/common/ep_file.h"
#include "tools/common/pal_file.h"
#include "tools/common/png_file.h"

constexpr char EpHeaderKeyword[] = "kestrom-ep-header";

IndexedPng EpToPng(const EpPicture& picture, const Palette& palette);

// Takes the pixels as they are (the PNG's palette is not consulted). A PNG
// without the header text, as a new drawing would be, gets our own header.
bool PngToEp(const IndexedPng& image, EpPicture& picture, std::string& error);
