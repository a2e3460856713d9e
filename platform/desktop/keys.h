// Host keys as the keys of an enhanced PC keyboard: the (character code,
// scan code) pairs that the BIOS puts into its buffer, and the bits of the
// keyboard flag byte.
//
// Printable characters come from the host's text input, so that every layout
// types what its keys show; the key press itself only tells which scan code
// goes with them, except that Shift with a top-row digit gives the digit on
// every layout, as the keypad does (Shift with "2" selects and adds group 2,
// where a US layout would type "@"). While Ctrl or Alt is held the pair is made from the key
// press alone: Ctrl+letter is the control code, and Alt leaves every key's
// code as it is without Alt (the map reads Page Up, Page Down, "I" and "Q"
// while Alt is held).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pc.h"
#include "platform/replay.h"

enum class KeyAction : uint8_t {
  Nothing,           // no key for the game: a modifier, a key the PC has not got
  Stroke,            // Stroke goes into the keyboard buffer now
  AwaitText,         // the character follows as text input; Stroke.Scan is its scan code
  ToggleFullscreen,  // F11
  Screenshot,        // F12
  ToggleGif,         // Shift+F12: start or stop an animated GIF
  ReleaseMouse,      // Ctrl+F10
  ShowHelp,          // F1
  TogglePause,       // F9, Pause
  StepFrame,         // F6: one frame while paused
  Slower,            // F7: the PC at half its speed
  Faster,            // F8: at twice its speed
};

struct KeyResult {
  KeyAction Action = KeyAction::Nothing;
  KeyStroke Stroke;
};

// What a key press means. key is the layout's character for the key, mod the
// host's modifier state (KMOD_*).
KeyResult TranslateKeyDown(SDL_Scancode scancode, SDL_Keycode key, uint16_t mod);

// The strokes of a text input event: one per character the PC keyboard can
// type (codes 20h..7Eh), each with the scan code of the key that typed it.
std::vector<KeyStroke> TextStrokes(std::string_view utf8, uint8_t scan);

// The PC's scan code (set 1, without the E0h prefix) of a key by its position;
// 0 for keys the PC keyboard has not got.
uint8_t PcScanCode(SDL_Scancode scancode);

// One bit for each modifier key: left and right Shift, Ctrl and Alt; 0 for
// other keys.
uint8_t ModifierKeyBit(SDL_Scancode scancode);

// The flag byte bits of a set of held modifier keys (ModifierKeyBit values):
// right Shift bit 0, left Shift bit 1, either Ctrl bit 2, either Alt bit 3.
uint8_t FlagsOfModifierKeys(uint8_t held);

// The seek of a key while a replay runs (arrows, Page Up and Down, Home,
// End); none for other keys, which are the game's.
std::optional<Seek> SeekOfKey(SDL_Scancode scancode);
