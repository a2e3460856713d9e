// SDL's keys for the shared keyboard table (platform/session/keymap.h).
//
// SDL's scancodes are the USB keyboard usages that HostKey names, so a key
// press goes to the table as it is, with the layout's character from its
// keycode and the modifier state from its mod bits.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/session/keymap.h"

// The position of an SDL scancode.
HostKey HostKeyOf(SDL_Scancode scancode);

// The modifier state of SDL's mod bits (KMOD_*).
KeyModifiers ModifiersOf(uint16_t mod);

// What a key press means: key is the layout's character for the key (SDL's
// keycode), mod the host's modifier state.
KeyResult TranslateSdlKeyDown(SDL_Scancode scancode, SDL_Keycode key, uint16_t mod);
