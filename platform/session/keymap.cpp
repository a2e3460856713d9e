/*
 * Turns a host key press into the stroke the game reads from its keyboard buffer, or into an
 * action for the host itself. One constant table ties key positions to code names and scan codes,
 * and both lookups search it from the top. TranslateKeyDown works by elimination: host keys first,
 * then keys that give nothing, keys whose position settles the stroke, and characters typed under
 * Alt, Ctrl or Shift. What remains comes back as AwaitText, with the scan code that TextStrokes
 * needs once the host's text arrives. No state is kept here; modifiers come in as arguments.
 */
#include "platform/session/keymap.h"

namespace {

// Scan codes are not unique in the table, since the E0h prefix is not stored: Enter and
// NumpadEnter both hold 0x1C. Look up from key to scan code, not the other way round.
struct KeyEntry {
  HostKey Key;
  const char* Code;  // its KeyboardEvent.code name; null when it has none of its own
  uint8_t Pc;        // its scan code on the PC; 0: a key the game's PC has not got
};

// Every key of the enhanced keyboard by its position on a US keyboard, and
// the host keys that the PC has not got but a host may use for itself.
constexpr KeyEntry kKeys[] = {
    {HostKey::Escape, "Escape", 0x01},
    {HostKey::Digit1, "Digit1", 0x02},
    {HostKey::Digit2, "Digit2", 0x03},
    {HostKey::Digit3, "Digit3", 0x04},
    {HostKey::Digit4, "Digit4", 0x05},
    {HostKey::Digit5, "Digit5", 0x06},
    {HostKey::Digit6, "Digit6", 0x07},
    {HostKey::Digit7, "Digit7", 0x08},
    {HostKey::Digit8, "Digit8", 0x09},
    {HostKey::Digit9, "Digit9", 0x0A},
    {HostKey::Digit0, "Digit0", 0x0B},
    {HostKey::Minus, "Minus", 0x0C},
    {HostKey::Equal, "Equal", 0x0D},
    {HostKey::Backspace, "Backspace", 0x0E},
    {HostKey::Tab, "Tab", 0x0F},
    {HostKey::KeyQ, "KeyQ", 0x10},
    {HostKey::KeyW, "KeyW", 0x11},
    {HostKey::KeyE, "KeyE", 0x12},
    {HostKey::KeyR, "KeyR", 0x13},
    {HostKey::KeyT, "KeyT", 0x14},
    {HostKey::KeyY, "KeyY", 0x15},
    {HostKey::KeyU, "KeyU", 0x16},
    {HostKey::KeyI, "KeyI", 0x17},
    {HostKey::KeyO, "KeyO", 0x18},
    {HostKey::KeyP, "KeyP", 0x19},
    {HostKey::BracketLeft, "BracketLeft", 0x1A},
    {HostKey::BracketRight, "BracketRight", 0x1B},
    {HostKey::Enter, "Enter", 0x1C},
    {HostKey::ControlLeft, "ControlLeft", 0x1D},
    {HostKey::KeyA, "KeyA", 0x1E},
    {HostKey::KeyS, "KeyS", 0x1F},
    {HostKey::KeyD, "KeyD", 0x20},
    {HostKey::KeyF, "KeyF", 0x21},
    {HostKey::KeyG, "KeyG", 0x22},
    {HostKey::KeyH, "KeyH", 0x23},
    {HostKey::KeyJ, "KeyJ", 0x24},
    {HostKey::KeyK, "KeyK", 0x25},
    {HostKey::KeyL, "KeyL", 0x26},
    {HostKey::Semicolon, "Semicolon", 0x27},
    {HostKey::Quote, "Quote", 0x28},
    {HostKey::Backquote, "Backquote", 0x29},
    {HostKey::ShiftLeft, "ShiftLeft", 0x2A},
    {HostKey::Backslash, "Backslash", 0x2B},
    {HostKey::NonUsHash, nullptr, 0x2B},
    {HostKey::KeyZ, "KeyZ", 0x2C},
    {HostKey::KeyX, "KeyX", 0x2D},
    {HostKey::KeyC, "KeyC", 0x2E},
    {HostKey::KeyV, "KeyV", 0x2F},
    {HostKey::KeyB, "KeyB", 0x30},
    {HostKey::KeyN, "KeyN", 0x31},
    {HostKey::KeyM, "KeyM", 0x32},
    {HostKey::Comma, "Comma", 0x33},
    {HostKey::Period, "Period", 0x34},
    {HostKey::Slash, "Slash", 0x35},
    {HostKey::ShiftRight, "ShiftRight", 0x36},
    {HostKey::NumpadMultiply, "NumpadMultiply", 0x37},
    {HostKey::AltLeft, "AltLeft", 0x38},
    {HostKey::Space, "Space", 0x39},
    {HostKey::CapsLock, "CapsLock", 0x3A},
    {HostKey::F1, "F1", 0x3B},
    {HostKey::F2, "F2", 0x3C},
    {HostKey::F3, "F3", 0x3D},
    {HostKey::F4, "F4", 0x3E},
    {HostKey::F5, "F5", 0x3F},
    {HostKey::F6, "F6", 0x40},
    {HostKey::F7, "F7", 0x41},
    {HostKey::F8, "F8", 0x42},
    {HostKey::F9, "F9", 0x43},
    {HostKey::F10, "F10", 0x44},
    {HostKey::NumLock, "NumLock", 0x45},
    {HostKey::ScrollLock, "ScrollLock", 0x46},
    {HostKey::Numpad7, "Numpad7", 0x47},
    {HostKey::Numpad8, "Numpad8", 0x48},
    {HostKey::Numpad9, "Numpad9", 0x49},
    {HostKey::NumpadSubtract, "NumpadSubtract", 0x4A},
    {HostKey::Numpad4, "Numpad4", 0x4B},
    {HostKey::Numpad5, "Numpad5", 0x4C},
    {HostKey::Numpad6, "Numpad6", 0x4D},
    {HostKey::NumpadAdd, "NumpadAdd", 0x4E},
    {HostKey::Numpad1, "Numpad1", 0x4F},
    {HostKey::Numpad2, "Numpad2", 0x50},
    {HostKey::Numpad3, "Numpad3", 0x51},
    {HostKey::Numpad0, "Numpad0", 0x52},
    {HostKey::NumpadDecimal, "NumpadDecimal", 0x53},
    {HostKey::IntlBackslash, "IntlBackslash", 0x56},
    {HostKey::F11, "F11", 0x57},
    {HostKey::F12, "F12", 0x58},
    // The grey keys of the enhanced keyboard (sent with an E0h prefix).
    {HostKey::NumpadEnter, "NumpadEnter", 0x1C},
    {HostKey::ControlRight, "ControlRight", 0x1D},
    {HostKey::NumpadDivide, "NumpadDivide", 0x35},
    {HostKey::AltRight, "AltRight", 0x38},
    {HostKey::Home, "Home", 0x47},
    {HostKey::ArrowUp, "ArrowUp", 0x48},
    {HostKey::PageUp, "PageUp", 0x49},
    {HostKey::ArrowLeft, "ArrowLeft", 0x4B},
    {HostKey::ArrowRight, "ArrowRight", 0x4D},
    {HostKey::End, "End", 0x4F},
    {HostKey::ArrowDown, "ArrowDown", 0x50},
    {HostKey::PageDown, "PageDown", 0x51},
    {HostKey::Insert, "Insert", 0x52},
    {HostKey::Delete, "Delete", 0x53},
    // Keys that give the game nothing.
    {HostKey::PrintScreen, "PrintScreen", 0},
    {HostKey::Pause, "Pause", 0},
    {HostKey::MetaLeft, "MetaLeft", 0},
    {HostKey::MetaRight, "MetaRight", 0},
};

// These keys share scan codes with the keypad (Home and Numpad7 are both 0x47), so the character
// code 0xE0 has to tell them apart. NumpadEnter and NumpadDivide are left out because they carry a
// real character and put 0xE0 in the scan code instead.
bool IsGreyKey(HostKey k) {
  switch (k) {
    case HostKey::Insert:
    case HostKey::Home:
    case HostKey::PageUp:
    case HostKey::Delete:
    case HostKey::End:
    case HostKey::PageDown:
    case HostKey::ArrowUp:
    case HostKey::ArrowDown:
    case HostKey::ArrowLeft:
    case HostKey::ArrowRight:
      return true;
    default:
      return false;
  }
}

// The keypad's keys that type a digit or the decimal point while Num Lock is on.
char KeypadCharacter(HostKey k) {
  if (k == HostKey::Numpad0) return '0';
  // Relies on Numpad1 to Numpad9 being consecutive in HostKey: Numpad5 is 4 after Numpad1, so '1'
  // + 4 gives '5'. Numpad0 follows Numpad9 there and needs its own test.
  if (k >= HostKey::Numpad1 && k <= HostKey::Numpad9)
    return static_cast<char>('1' + (static_cast<int>(k) - static_cast<int>(HostKey::Numpad1)));
  if (k == HostKey::NumpadDecimal) return '.';
  return 0;
}

KeyResult Stroke(uint8_t ch, uint8_t scan) {
  return KeyResult{KeyAction::Stroke, KeyStroke{ch, scan}};
}

}  // namespace

HostKey HostKeyByCode(std::string_view code) {
  for (const KeyEntry& e : kKeys) {
    // NonUsHash has a null name, and comparing a string_view with a null pointer is undefined, so
    // the pointer is tested first.
    if (e.Code && code == e.Code) return e.Key;
  }
  return HostKey::Unknown;
}

uint8_t PcScanCode(HostKey key) {
  for (const KeyEntry& e : kKeys) {
    if (e.Key == key) return e.Pc;
  }
  return 0;
}

// Left and right keys get separate bits so that a caller's held set stays right when one of a pair
// is released while the other is still down.
uint8_t ModifierKeyBit(HostKey key) {
  switch (key) {
    case HostKey::ShiftLeft:
      return 0x01;
    case HostKey::ShiftRight:
      return 0x02;
    case HostKey::ControlLeft:
      return 0x04;
    case HostKey::ControlRight:
      return 0x08;
    case HostKey::AltLeft:
      return 0x10;
    case HostKey::AltRight:
      return 0x20;
    default:
      return 0;
  }
}

// The held set and the flag byte are laid out differently, so one cannot stand in for the other.
// With both Ctrl keys held the set has 0x0C; releasing the left leaves 0x08, which still gives
// KeyFlagCtrl.
uint8_t FlagsOfModifierKeys(uint8_t held) {
  uint8_t flags = 0;
  if (held & 0x01) flags |= KeyFlagLeftShift;
  if (held & 0x02) flags |= KeyFlagRightShift;
  if (held & 0x0C) flags |= KeyFlagCtrl;
  if (held & 0x30) flags |= KeyFlagAlt;
  return flags;
}

// The order of the tests carries meaning. Host keys come before the scan code test because Pause
// has scan code 0, and before the function key range because F1 and F5 to F9 would otherwise reach
// the game as strokes.
KeyResult TranslateKeyDown(HostKey key, char32_t layoutChar, KeyModifiers mods) {
  const uint8_t scan = PcScanCode(key);

  // The host's own keys.
  if (key == HostKey::F11) return KeyResult{KeyAction::ToggleFullscreen, {}};
  if (key == HostKey::F12)
    return KeyResult{mods.Shift ? KeyAction::ToggleGif : KeyAction::Screenshot, {}};
  // F10 without Ctrl falls through and reaches the game as an ordinary function key, (0x00, 0x44).
  if (key == HostKey::F10 && mods.Ctrl) return KeyResult{KeyAction::ReleaseMouse, {}};
  if (key == HostKey::F1) return KeyResult{KeyAction::ShowHelp, {}};
  if (key == HostKey::F9 || key == HostKey::Pause) return KeyResult{KeyAction::TogglePause, {}};
  if (key == HostKey::F5) return KeyResult{KeyAction::ToggleSound, {}};
  if (key == HostKey::F6) return KeyResult{KeyAction::StepFrame, {}};
  if (key == HostKey::F7) return KeyResult{KeyAction::Slower, {}};
  if (key == HostKey::F8) return KeyResult{KeyAction::Faster, {}};

  // Modifiers have scan codes of their own, so testing for 0 alone would let them through as keys
  // waiting for text.
  if (scan == 0 || ModifierKeyBit(key) != 0) return {};
  // Must come before the keypad range below: the arrows and their neighbours have scan codes
  // within 0x47..0x53 and would be taken for keypad digits.
  if (IsGreyKey(key)) return Stroke(0xE0, scan);
  switch (key) {
    case HostKey::Escape:
      return Stroke(EscStroke.Char, scan);
    case HostKey::Enter:
      return Stroke(0x0D, scan);
    case HostKey::Backspace:
      return Stroke(0x08, scan);
    case HostKey::Tab:
      return Stroke(mods.Shift ? 0x00 : 0x09, scan);
    // Same character as the main Enter; only the 0xE0 in place of scan code 0x1C shows which key
    // it was. The keypad's slash differs from the main one in the same way.
    case HostKey::NumpadEnter:
      return Stroke(0x0D, 0xE0);
    case HostKey::NumpadDivide:
      return Stroke('/', 0xE0);
    case HostKey::NumpadMultiply:
      return Stroke('*', scan);
    case HostKey::NumpadSubtract:
      return Stroke('-', scan);
    case HostKey::NumpadAdd:
      return Stroke('+', scan);
    // The lock keys have scan codes outside both ranges below, so without this case they would end
    // up as AwaitText.
    case HostKey::CapsLock:
    case HostKey::NumLock:
    case HostKey::ScrollLock:
      return {};
    default:
      break;
  }
  if (scan >= 0x3B && scan <= 0x44) return Stroke(0x00, scan);  // F1..F10
  if (scan >= 0x47 && scan <= 0x53) {                           // the keypad's digits
    char digit = KeypadCharacter(key);
    // Only the digits and the decimal point get this far. Numpad5 gives ('5', 0x4C) with Num Lock
    // on and (0x00, 0x4C) with it off; Shift makes no difference.
    if (mods.NumLock && digit != 0) return Stroke(static_cast<uint8_t>(digit), scan);
    return Stroke(0x00, scan);
  }

  // A key that types a character.
  const bool letter = layoutChar >= U'a' && layoutChar <= U'z';
  // Alt is tested before Ctrl, so with both held the key follows the Alt rules.
  if (mods.Alt) {
    if (letter) {
      // Shift and Caps Lock cancel each other out: either one alone gives 'Q' for 'q', both
      // together give 'q'.
      bool upper = mods.Shift != mods.CapsLock;
      return Stroke(static_cast<uint8_t>(upper ? layoutChar - U'a' + U'A' : layoutChar), scan);
    }
    // layoutChar is the unshifted character, so Shift changes nothing here. One outside printable
    // ASCII, or 0, gives the game nothing.
    if (layoutChar >= 0x20 && layoutChar <= 0x7E)
      return Stroke(static_cast<uint8_t>(layoutChar), scan);
    return {};
  }
  if (mods.Ctrl) {
    // 'a' becomes 1 and 'z' 26, so Ctrl+C gives 3. Other keys that get this far give nothing under
    // Ctrl.
    if (letter) return Stroke(static_cast<uint8_t>(layoutChar - U'a' + 1), scan);
    return {};
  }
  // Scan code 0x03 gives '0' + 3 - 1 = '2'. The 0 key sits after 9 at 0x0B, where the same sum
  // would give ':', hence its own case.
  if (mods.Shift && scan >= 0x02 && scan <= 0x0B)  // the top row's 1..9, 0
    return Stroke(static_cast<uint8_t>(scan == 0x0B ? '0' : '0' + scan - 1), scan);
  return KeyResult{KeyAction::AwaitText, KeyStroke{0, scan}};
}

std::vector<KeyStroke> TextStrokes(std::string_view utf8, uint8_t scan) {
  std::vector<KeyStroke> strokes;
  for (char c : utf8) {
    auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code <= 0x7E) strokes.push_back(KeyStroke{code, scan});
  }
  return strokes;
}
