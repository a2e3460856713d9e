#include "platform/desktop/keys.h"

namespace {

struct ScanEntry {
  SDL_Scancode Host;
  uint8_t Pc;
};

// Every key of the enhanced keyboard by its position on a US keyboard.
constexpr ScanEntry kScanCodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    // The grey keys of the enhanced keyboard (sent with an E0h prefix).
    {SDL_SCANCODE_KP_ENTER, 0x1C},
    {SDL_SCANCODE_RCTRL, 0x1D},
    {SDL_SCANCODE_KP_DIVIDE, 0x35},
    {SDL_SCANCODE_RALT, 0x38},
    {SDL_SCANCODE_HOME, 0x47},
    {SDL_SCANCODE_UP, 0x48},
    {SDL_SCANCODE_PAGEUP, 0x49},
    {SDL_SCANCODE_LEFT, 0x4B},
    {SDL_SCANCODE_RIGHT, 0x4D},
    {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_DOWN, 0x50},
    {SDL_SCANCODE_PAGEDOWN, 0x51},
    {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_DELETE, 0x53},
};

bool IsGreyKey(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
      return true;
    default:
      return false;
  }
}

// The keypad's keys that type a digit or the decimal point while Num Lock is on.
char KeypadCharacter(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_KP_0:
      return '0';
    case SDL_SCANCODE_KP_1:
      return '1';
    case SDL_SCANCODE_KP_2:
      return '2';
    case SDL_SCANCODE_KP_3:
      return '3';
    case SDL_SCANCODE_KP_4:
      return '4';
    case SDL_SCANCODE_KP_5:
      return '5';
    case SDL_SCANCODE_KP_6:
      return '6';
    case SDL_SCANCODE_KP_7:
      return '7';
    case SDL_SCANCODE_KP_8:
      return '8';
    case SDL_SCANCODE_KP_9:
      return '9';
    case SDL_SCANCODE_KP_PERIOD:
      return '.';
    default:
      return 0;
  }
}

KeyResult Stroke(uint8_t ch, uint8_t scan) {
  return KeyResult{KeyAction::Stroke, KeyStroke{ch, scan}};
}

}  // namespace

uint8_t PcScanCode(SDL_Scancode scancode) {
  for (const ScanEntry& e : kScanCodes) {
    if (e.Host == scancode) return e.Pc;
  }
  return 0;
}

uint8_t ModifierKeyBit(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
      return 0x01;
    case SDL_SCANCODE_RSHIFT:
      return 0x02;
    case SDL_SCANCODE_LCTRL:
      return 0x04;
    case SDL_SCANCODE_RCTRL:
      return 0x08;
    case SDL_SCANCODE_LALT:
      return 0x10;
    case SDL_SCANCODE_RALT:
      return 0x20;
    default:
      return 0;
  }
}

uint8_t FlagsOfModifierKeys(uint8_t held) {
  uint8_t flags = 0;
  if (held & 0x01) flags |= KeyFlagLeftShift;
  if (held & 0x02) flags |= KeyFlagRightShift;
  if (held & 0x0C) flags |= KeyFlagCtrl;
  if (held & 0x30) flags |= KeyFlagAlt;
  return flags;
}

KeyResult TranslateKeyDown(SDL_Scancode scancode, SDL_Keycode key, uint16_t mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const uint8_t scan = PcScanCode(scancode);

  // The host's own keys.
  if (scancode == SDL_SCANCODE_F11) return KeyResult{KeyAction::ToggleFullscreen, {}};
  if (scancode == SDL_SCANCODE_F12)
    return KeyResult{shift ? KeyAction::ToggleGif : KeyAction::Screenshot, {}};
  if (scancode == SDL_SCANCODE_F10 && ctrl) return KeyResult{KeyAction::ReleaseMouse, {}};
  if (scancode == SDL_SCANCODE_F1) return KeyResult{KeyAction::ShowHelp, {}};
  if (scancode == SDL_SCANCODE_F9 || scancode == SDL_SCANCODE_PAUSE)
    return KeyResult{KeyAction::TogglePause, {}};
  if (scancode == SDL_SCANCODE_F6) return KeyResult{KeyAction::StepFrame, {}};
  if (scancode == SDL_SCANCODE_F7) return KeyResult{KeyAction::Slower, {}};
  if (scancode == SDL_SCANCODE_F8) return KeyResult{KeyAction::Faster, {}};

  if (scan == 0 || ModifierKeyBit(scancode) != 0) return {};
  if (IsGreyKey(scancode)) return Stroke(0xE0, scan);
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return Stroke(0x1B, scan);
    case SDL_SCANCODE_RETURN:
      return Stroke(0x0D, scan);
    case SDL_SCANCODE_BACKSPACE:
      return Stroke(0x08, scan);
    case SDL_SCANCODE_TAB:
      return Stroke(shift ? 0x00 : 0x09, scan);
    case SDL_SCANCODE_KP_ENTER:
      return Stroke(0x0D, 0xE0);
    case SDL_SCANCODE_KP_DIVIDE:
      return Stroke('/', 0xE0);
    case SDL_SCANCODE_KP_MULTIPLY:
      return Stroke('*', scan);
    case SDL_SCANCODE_KP_MINUS:
      return Stroke('-', scan);
    case SDL_SCANCODE_KP_PLUS:
      return Stroke('+', scan);
    case SDL_SCANCODE_CAPSLOCK:
    case SDL_SCANCODE_NUMLOCKCLEAR:
    case SDL_SCANCODE_SCROLLLOCK:
      return {};
    default:
      break;
  }
  if (scan >= 0x3B && scan <= 0x44) return Stroke(0x00, scan);  // F1..F10
  if (scan >= 0x47 && scan <= 0x53) {                           // the keypad's digits
    char digit = KeypadCharacter(scancode);
    if ((mod & KMOD_NUM) != 0 && digit != 0) return Stroke(static_cast<uint8_t>(digit), scan);
    return Stroke(0x00, scan);
  }

  // A key that types a character.
  const bool letter = key >= SDLK_a && key <= SDLK_z;
  if (alt) {
    if (letter) {
      bool upper = shift != ((mod & KMOD_CAPS) != 0);
      return Stroke(static_cast<uint8_t>(upper ? key - 'a' + 'A' : key), scan);
    }
    if (key >= 0x20 && key <= 0x7E) return Stroke(static_cast<uint8_t>(key), scan);
    return {};
  }
  if (ctrl) {
    if (letter) return Stroke(static_cast<uint8_t>(key - 'a' + 1), scan);
    return {};
  }
  if (shift && scan >= 0x02 && scan <= 0x0B)  // the top row's 1..9, 0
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

std::optional<Seek> SeekOfKey(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RIGHT:
      return Seek::Forward;
    case SDL_SCANCODE_LEFT:
      return Seek::Back;
    case SDL_SCANCODE_PAGEDOWN:
      return Seek::ForwardMinute;
    case SDL_SCANCODE_PAGEUP:
      return Seek::BackMinute;
    case SDL_SCANCODE_HOME:
      return Seek::Start;
    case SDL_SCANCODE_END:
      return Seek::End;
    default:
      return std::nullopt;
  }
}
