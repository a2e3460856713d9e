/*
 * Thin calls for BIOS keys, the speaker port and number text.
 */
#include "lib/keyboard.h"

bool KeyWaiting(const PC& pc) { return pc.Int16KeyWaiting(); }

uint8_t ReadKeyCode(PC& pc) {
  KeyStroke k = pc.Int16ReadKey();
  return k.Char == 0xE0 ? k.Scan : k.Char;
}

// Only bits 0 and 1 change; the others go back as they were read.
void SpeakerOff(PC& pc) { pc.Out(0x61, static_cast<uint8_t>(pc.In(0x61) & ~0x03)); }

std::string NumberText(int32_t n) { return std::to_string(n); }
