// Host keys as the keys of an enhanced PC keyboard: the (character code,
// scan code) pairs that the BIOS puts into its buffer, and the bits of the
// keyboard flag byte. One table for every host with a keyboard.
//
// A key is named by its position, HostKey: the USB keyboard usage, which
// SDL's scancodes are and which a browser's KeyboardEvent.code names.
//
// Printable characters come from the host's own text (SDL's text input, a
// browser's KeyboardEvent.key), so that every layout types what its keys
// show; the key press itself only tells which scan code goes with them,
// except that Shift with a top-row digit gives the digit on every layout, as
// the keypad does (Shift with "2" selects and adds group 2, where a US layout
// would type "@"). While Ctrl or Alt is held the pair is made from the key
// press alone:
// Ctrl+letter is the control code, and Alt leaves every key's code as it is
// without Alt (the map reads Page Up, Page Down, "I" and "Q" while Alt is held).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/pc/pc.h"

// Key positions by their USB usage (keyboard page), named as KeyboardEvent.code names them.
enum class HostKey : uint16_t {
  Unknown = 0,
  KeyA = 4,
  KeyB,
  KeyC,
  KeyD,
  KeyE,
  KeyF,
  KeyG,
  KeyH,
  KeyI,
  KeyJ,
  KeyK,
  KeyL,
  KeyM,
  KeyN,
  KeyO,
  KeyP,
  KeyQ,
  KeyR,
  KeyS,
  KeyT,
  KeyU,
  KeyV,
  KeyW,
  KeyX,
  KeyY,
  KeyZ,
  Digit1 = 30,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Digit0,
  Enter = 40,
  Escape,
  Backspace,
  Tab,
  Space,
  Minus,
  Equal,
  BracketLeft,
  BracketRight,
  Backslash,
  NonUsHash,  // KeyboardEvent.code gives Backslash for it
  Semicolon,
  Quote,
  Backquote,
  Comma,
  Period,
  Slash,
  CapsLock = 57,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  PrintScreen = 70,
  ScrollLock,
  Pause,
  Insert,
  Home,
  PageUp,
  Delete,
  End,
  PageDown,
  ArrowRight,
  ArrowLeft,
  ArrowDown,
  ArrowUp,
  NumLock = 83,
  NumpadDivide,
  NumpadMultiply,
  NumpadSubtract,
  NumpadAdd,
  NumpadEnter,
  Numpad1,
  Numpad2,
  Numpad3,
  Numpad4,
  Numpad5,
  Numpad6,
  Numpad7,
  Numpad8,
  Numpad9,
  Numpad0,
  NumpadDecimal,
  IntlBackslash = 100,
  ControlLeft = 224,
  ShiftLeft,
  AltLeft,
  MetaLeft,
  ControlRight,
  ShiftRight,
  AltRight,
  MetaRight,
};

// The key of a KeyboardEvent.code name ("KeyA", "Digit1", "ArrowUp", ...);
// Unknown for a name the PC keyboard has no key for.
HostKey HostKeyByCode(std::string_view code);

// The host's modifier state at a key press.
struct KeyModifiers {
  bool Shift = false;
  bool Ctrl = false;
  bool Alt = false;
  bool CapsLock = false;
  bool NumLock = false;
};

enum class KeyAction : uint8_t {
  Nothing,           // no key for the game: a modifier, a key the PC has not got
  Stroke,            // Stroke goes into the keyboard buffer now
  AwaitText,         // the character comes from the host's text; Stroke.Scan is its scan code
  ToggleFullscreen,  // F11
  Screenshot,        // F12
  ToggleGif,         // Shift+F12: start or stop an animated GIF
  ReleaseMouse,      // Ctrl+F10
  ShowHelp,          // F1
  TogglePause,       // F9, Pause
  StepFrame,         // F6: one frame while paused
  Slower,            // F7: the PC at half its speed
  Faster,            // F8: at twice its speed
  ToggleSound,       // F5: the sound on or off
};

struct KeyResult {
  KeyAction Action = KeyAction::Nothing;
  KeyStroke Stroke;
};

// What a key press means. layoutChar is the character the layout puts on the
// key without Shift (a lower-case letter for a letter key), 0 when it has none.
KeyResult TranslateKeyDown(HostKey key, char32_t layoutChar, KeyModifiers mods);

// The strokes of the host's text for a key: one per character the PC
// keyboard can type (codes 20h..7Eh), each with the scan code of the key
// that typed it.
std::vector<KeyStroke> TextStrokes(std::string_view utf8, uint8_t scan);

// The PC's scan code (set 1, without the E0h prefix) of a key by its
// position; 0 for keys the PC keyboard has not got.
uint8_t PcScanCode(HostKey key);

// One bit for each modifier key: left and right Shift, Ctrl and Alt; 0 for
// other keys.
uint8_t ModifierKeyBit(HostKey key);

// The flag byte bits of a set of held modifier keys (ModifierKeyBit values):
// right Shift bit 0, left Shift bit 1, either Ctrl bit 2, either Alt bit 3.
uint8_t FlagsOfModifierKeys(uint8_t held);
