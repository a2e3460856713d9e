/*
 * Turns an SDL key press into the terms of the shared keyboard table by casts and bit tests, with
 * no lookup of its own. The assertions compare sample values of the two enums at compile time,
 * because HostKeyOf casts a scancode without checking it.
 */
#include "platform/desktop/keys.h"

// The keyboard page of the USB usages, as SDL numbers it.
static_assert(SDL_SCANCODE_A == static_cast<int>(HostKey::KeyA));
static_assert(SDL_SCANCODE_ESCAPE == static_cast<int>(HostKey::Escape));
static_assert(SDL_SCANCODE_NONUSHASH == static_cast<int>(HostKey::NonUsHash));
static_assert(SDL_SCANCODE_F12 == static_cast<int>(HostKey::F12));
static_assert(SDL_SCANCODE_UP == static_cast<int>(HostKey::ArrowUp));
static_assert(SDL_SCANCODE_KP_PERIOD == static_cast<int>(HostKey::NumpadDecimal));
static_assert(SDL_SCANCODE_NONUSBACKSLASH == static_cast<int>(HostKey::IntlBackslash));
static_assert(SDL_SCANCODE_LCTRL == static_cast<int>(HostKey::ControlLeft));
static_assert(SDL_SCANCODE_RGUI == static_cast<int>(HostKey::MetaRight));

HostKey HostKeyOf(SDL_Scancode scancode) {
  return static_cast<HostKey>(scancode);
}

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover the left and the right key, so either one alone
// sets the flag.
KeyModifiers ModifiersOf(uint16_t mod) {
  KeyModifiers m;
  m.Shift = (mod & KMOD_SHIFT) != 0;
  m.Ctrl = (mod & KMOD_CTRL) != 0;
  m.Alt = (mod & KMOD_ALT) != 0;
  m.CapsLock = (mod & KMOD_CAPS) != 0;
  m.NumLock = (mod & KMOD_NUM) != 0;
  return m;
}

KeyResult TranslateSdlKeyDown(SDL_Scancode scancode, SDL_Keycode key, uint16_t mod) {
  // A key without a character has a keycode made from its scancode.
  char32_t layoutChar = (key & SDLK_SCANCODE_MASK) != 0 ? 0 : static_cast<char32_t>(key);
  return TranslateKeyDown(HostKeyOf(scancode), layoutChar, ModifiersOf(mod));
}
