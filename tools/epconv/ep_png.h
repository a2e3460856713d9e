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

// With the game's palette: every pixel's colour, as 6-bit values (the top six
// bits of each 8-bit component, which is what the VGA's colour table keeps),
// becomes an index that has that colour in the palette: the PNG's own index
// where the palette has the colour there, else the lowest index that has it.
// So an indexed PNG that another program saved with its own palette order
// comes back right, and an RGB or RGBA PNG is read the same way. A pixel of
// alpha 0 is index 0, transparent; any other alpha counts as opaque. A colour
// that the palette lacks is refused, naming the colour and one pixel with it.
bool PngToEp(const PngImage& image, const Palette& palette, EpPicture& picture, std::string& error);

// The PNG file's bytes to a picture, with the palette (nullptr: the indices as
// they stand, and only an indexed PNG is taken).
bool ConvertPngToEp(const Bytes& png, const Palette* palette, EpPicture& picture,
                    std::string& error);
