// The keyboard module: keys from the BIOS keyboard buffer, the speaker and
// the decimal text of a number.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pc/pc.h"

// True when the BIOS keyboard buffer holds a key; the key stays there.
bool KeyWaiting(const PC& pc);

// Takes one key: its character code, or its scan code when the character code
// is E0h (the grey cursor and page keys). Function keys give 0.
uint8_t ReadKeyCode(PC& pc);

// Clears the speaker's gate and data bits in port 61h.
void SpeakerOff(PC& pc);

// n in decimal, with a leading minus sign when negative.
std::string NumberText(int32_t n);
