// gl_fade: the palette file and the colour table.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/pc.h"
#include "shell/dos.h"

// Sets one colour through the DAC's ports: index to 3C8h, then red, green, blue to 3C9h.
void SetColor(PC& pc, uint8_t index, uint8_t red, uint8_t green, uint8_t blue);

// Reads a palette file (60 header bytes, then 256 x red, green, blue) and sets all colours.
void LoadPalette(PC& pc, const Dos& dos, const std::string& fileName);
