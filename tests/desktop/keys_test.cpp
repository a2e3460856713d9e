#include "platform/desktop/keys.h"

#include <gtest/gtest.h>

#include "platform/script.h"

namespace {

struct KeyCase {
  const char* What;
  SDL_Scancode Scancode;
  SDL_Keycode Key;
  uint16_t Mod;
  KeyAction Action;
  uint8_t Char;
  uint8_t Scan;
};

constexpr uint16_t kNone = KMOD_NONE;

// What the BIOS of an enhanced keyboard reports, and what stays with the host.
const KeyCase kKeyCases[] = {
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, KeyAction::Stroke, 0x1B, 0x01},
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, KeyAction::Stroke, 0x0D, 0x1C},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, KeyAction::Stroke, 0x08, 0x0E},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, KeyAction::Stroke, 0x09, 0x0F},
    {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, KeyAction::Stroke, 0x00, 0x0F},
    {"Page Up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, kNone, KeyAction::Stroke, 0xE0, 0x49},
    {"Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kNone, KeyAction::Stroke, 0xE0, 0x51},
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, kNone, KeyAction::Stroke, 0xE0, 0x47},
    {"End", SDL_SCANCODE_END, SDLK_END, kNone, KeyAction::Stroke, 0xE0, 0x4F},
    {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, kNone, KeyAction::Stroke, 0xE0, 0x52},
    {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, kNone, KeyAction::Stroke, 0xE0, 0x53},
    {"Up", SDL_SCANCODE_UP, SDLK_UP, kNone, KeyAction::Stroke, 0xE0, 0x48},
    {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, kNone, KeyAction::Stroke, 0xE0, 0x50},
    {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kNone, KeyAction::Stroke, 0xE0, 0x4B},
    {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, kNone, KeyAction::Stroke, 0xE0, 0x4D},
    {"F2", SDL_SCANCODE_F2, SDLK_F2, kNone, KeyAction::Stroke, 0x00, 0x3C},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, kNone, KeyAction::Stroke, 0x00, 0x44},
    // The keypad: digits with Num Lock, 00h without.
    {"keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, kNone, KeyAction::Stroke, 0x00, 0x49},
    {"keypad 9, Num Lock", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM, KeyAction::Stroke, '9', 0x49},
    {"keypad 1", SDL_SCANCODE_KP_1, SDLK_KP_1, kNone, KeyAction::Stroke, 0x00, 0x4F},
    {"keypad .", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, KeyAction::Stroke, '.', 0x53},
    {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, kNone, KeyAction::Stroke, '+', 0x4E},
    {"keypad /", SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, kNone, KeyAction::Stroke, '/', 0xE0},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNone, KeyAction::Stroke, 0x0D, 0xE0},
    // Characters come from the text input; the key press gives their scan code.
    {"s", SDL_SCANCODE_S, SDLK_s, kNone, KeyAction::AwaitText, 0, 0x1F},
    // Shift with a top-row digit is the digit, whatever the layout puts above it.
    {"Shift+1", SDL_SCANCODE_1, SDLK_1, KMOD_LSHIFT, KeyAction::Stroke, '1', 0x02},
    {"Shift+2", SDL_SCANCODE_2, SDLK_2, KMOD_RSHIFT, KeyAction::Stroke, '2', 0x03},
    {"Shift+9", SDL_SCANCODE_9, SDLK_9, KMOD_LSHIFT, KeyAction::Stroke, '9', 0x0A},
    {"Shift+0", SDL_SCANCODE_0, SDLK_0, KMOD_LSHIFT, KeyAction::Stroke, '0', 0x0B},
    {"Shift+2 on AZERTY (e acute)", SDL_SCANCODE_2, SDL_Keycode{0xE9}, KMOD_LSHIFT,
     KeyAction::Stroke, '2', 0x03},
    {"Shift+minus", SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LSHIFT, KeyAction::AwaitText, 0, 0x0C},
    {"Shift+s", SDL_SCANCODE_S, SDLK_s, KMOD_LSHIFT, KeyAction::AwaitText, 0, 0x1F},
    {"2", SDL_SCANCODE_2, SDLK_2, kNone, KeyAction::AwaitText, 0, 0x03},
    {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, kNone, KeyAction::AwaitText, 0, 0x39},
    // Ctrl+letter is the control code, by the letter the layout puts on the key.
    {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, KeyAction::Stroke, 0x01, 0x1E},
    {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, KeyAction::Stroke, 0x1A, 0x2C},
    {"Ctrl+A on AZERTY", SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL, KeyAction::Stroke, 0x01, 0x10},
    {"Ctrl+1", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, KeyAction::Nothing, 0, 0},
    // Alt leaves the codes as they are: the map reads these while Alt is held.
    {"Alt+Page Up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_LALT, KeyAction::Stroke, 0xE0, 0x49},
    {"Alt+Page Down", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_RALT, KeyAction::Stroke, 0xE0,
     0x51},
    {"Alt+s", SDL_SCANCODE_S, SDLK_s, KMOD_LALT, KeyAction::Stroke, 's', 0x1F},
    {"Alt+Shift+i", SDL_SCANCODE_I, SDLK_i, KMOD_LALT | KMOD_LSHIFT, KeyAction::Stroke, 'I', 0x17},
    {"Alt+i, Caps Lock", SDL_SCANCODE_I, SDLK_i, KMOD_LALT | KMOD_CAPS, KeyAction::Stroke, 'I',
     0x17},
    {"Alt+Shift+q, Caps Lock", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT | KMOD_LSHIFT | KMOD_CAPS,
     KeyAction::Stroke, 'q', 0x10},
    {"Alt+Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_LALT, KeyAction::Stroke, 0x1B, 0x01},
    {"Alt+1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, KeyAction::Stroke, '1', 0x02},
    // The host's own keys.
    {"F11", SDL_SCANCODE_F11, SDLK_F11, kNone, KeyAction::ToggleFullscreen, 0, 0},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, kNone, KeyAction::Screenshot, 0, 0},
    {"Alt+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, KeyAction::Screenshot, 0, 0},
    {"Shift+F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_RSHIFT, KeyAction::ToggleGif, 0, 0},
    {"Ctrl+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_RCTRL, KeyAction::ReleaseMouse, 0, 0},
    {"F1", SDL_SCANCODE_F1, SDLK_F1, kNone, KeyAction::ShowHelp, 0, 0},
    {"F9", SDL_SCANCODE_F9, SDLK_F9, kNone, KeyAction::TogglePause, 0, 0},
    {"Shift+F9", SDL_SCANCODE_F9, SDLK_F9, KMOD_LSHIFT, KeyAction::TogglePause, 0, 0},
    {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, kNone, KeyAction::TogglePause, 0, 0},
    {"F6", SDL_SCANCODE_F6, SDLK_F6, kNone, KeyAction::StepFrame, 0, 0},
    {"F7", SDL_SCANCODE_F7, SDLK_F7, kNone, KeyAction::Slower, 0, 0},
    {"Ctrl+F8", SDL_SCANCODE_F8, SDLK_F8, KMOD_LCTRL, KeyAction::Faster, 0, 0},
    // Keys that give the game nothing by themselves.
    {"left Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, KeyAction::Nothing, 0, 0},
    {"left Alt", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, KeyAction::Nothing, 0, 0},
    {"Caps Lock", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, kNone, KeyAction::Nothing, 0, 0},
    {"a media key", SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, kNone, KeyAction::Nothing, 0, 0},
};

TEST(DesktopKeys, HostKeysBecomeTheBiosPairsOfAnEnhancedKeyboard) {
  for (const KeyCase& c : kKeyCases) {
    KeyResult r = TranslateKeyDown(c.Scancode, c.Key, c.Mod);
    EXPECT_EQ(r.Action, c.Action) << c.What;
    if (c.Action == KeyAction::Stroke) {
      EXPECT_EQ(r.Stroke.Char, c.Char) << c.What;
      EXPECT_EQ(r.Stroke.Scan, c.Scan) << c.What;
    }
    if (c.Action == KeyAction::AwaitText) {
      EXPECT_EQ(r.Stroke.Scan, c.Scan) << c.What;
    }
  }
}

TEST(DesktopKeys, EveryKeyAScriptNamesComesFromTheSameHostKey) {
  // A recording replays what the desktop typed: the runner's named keys and
  // the desktop's must be the same pairs.
  const std::pair<const char*, SDL_Scancode> named[] = {
      {"esc", SDL_SCANCODE_ESCAPE},  {"enter", SDL_SCANCODE_RETURN},
      {"tab", SDL_SCANCODE_TAB},     {"backspace", SDL_SCANCODE_BACKSPACE},
      {"pgup", SDL_SCANCODE_PAGEUP}, {"pgdn", SDL_SCANCODE_PAGEDOWN},
      {"home", SDL_SCANCODE_HOME},   {"end", SDL_SCANCODE_END},
      {"ins", SDL_SCANCODE_INSERT},  {"del", SDL_SCANCODE_DELETE},
      {"up", SDL_SCANCODE_UP},       {"down", SDL_SCANCODE_DOWN},
      {"left", SDL_SCANCODE_LEFT},   {"right", SDL_SCANCODE_RIGHT},
      {"f2", SDL_SCANCODE_F2},       {"f10", SDL_SCANCODE_F10},
  };
  for (const auto& [name, scancode] : named) {
    std::optional<KeyStroke> expected = KeyByName(name);
    ASSERT_TRUE(expected) << name;
    KeyResult r = TranslateKeyDown(scancode, SDLK_UNKNOWN, KMOD_NONE);
    EXPECT_EQ(r.Stroke.Char, expected->Char) << name;
    EXPECT_EQ(r.Stroke.Scan, expected->Scan) << name;
  }
  // The printable characters of a US keyboard carry the scan codes the runner gives them.
  const std::pair<char, SDL_Scancode> typed[] = {
      {'a', SDL_SCANCODE_A},           {'q', SDL_SCANCODE_Q},
      {'z', SDL_SCANCODE_Z},           {'m', SDL_SCANCODE_M},
      {'1', SDL_SCANCODE_1},           {'0', SDL_SCANCODE_0},
      {'-', SDL_SCANCODE_MINUS},       {'=', SDL_SCANCODE_EQUALS},
      {'[', SDL_SCANCODE_LEFTBRACKET}, {']', SDL_SCANCODE_RIGHTBRACKET},
      {';', SDL_SCANCODE_SEMICOLON},   {'\'', SDL_SCANCODE_APOSTROPHE},
      {'`', SDL_SCANCODE_GRAVE},       {'\\', SDL_SCANCODE_BACKSLASH},
      {',', SDL_SCANCODE_COMMA},       {'.', SDL_SCANCODE_PERIOD},
      {'/', SDL_SCANCODE_SLASH},       {'!', SDL_SCANCODE_1},
      {'Q', SDL_SCANCODE_Q},           {'?', SDL_SCANCODE_SLASH},
  };
  for (const auto& [c, scancode] : typed) {
    std::optional<KeyStroke> expected = KeyByName(std::string(1, c));
    ASSERT_TRUE(expected) << c;
    EXPECT_EQ(PcScanCode(scancode), expected->Scan) << c;
  }
  EXPECT_EQ(PcScanCode(SDL_SCANCODE_SPACE), KeyByName("space")->Scan);
}

TEST(DesktopKeys, TextInputTypesThePrintableCharactersWithTheKeysScanCode) {
  std::vector<KeyStroke> s = TextStrokes("S", 0x1F);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Char, 'S');
  EXPECT_EQ(s[0].Scan, 0x1F);

  s = TextStrokes("ab", 0x1E);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].Char, 'b');

  // Characters the PC keyboard cannot type are left out.
  EXPECT_TRUE(TextStrokes("\xC3\xA9", 0x12).empty());  // e with an acute accent
  s = TextStrokes("\xC3\xA4x", 0x2D);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Char, 'x');
}

TEST(DesktopKeys, ModifierKeysHoldTheirFlagBits) {
  struct Case {
    std::vector<SDL_Scancode> Held;
    uint8_t Flags;
  };
  const Case cases[] = {
      {{}, 0},
      {{SDL_SCANCODE_RSHIFT}, KeyFlagRightShift},
      {{SDL_SCANCODE_LSHIFT}, KeyFlagLeftShift},
      {{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}, KeyFlagLeftShift | KeyFlagRightShift},
      {{SDL_SCANCODE_LCTRL}, KeyFlagCtrl},
      {{SDL_SCANCODE_RCTRL}, KeyFlagCtrl},
      {{SDL_SCANCODE_LALT}, KeyFlagAlt},
      {{SDL_SCANCODE_RALT}, KeyFlagAlt},
      {{SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, SDL_SCANCODE_LCTRL}, KeyFlagAlt | KeyFlagCtrl},
      {{SDL_SCANCODE_A}, 0},
  };
  for (const Case& c : cases) {
    uint8_t held = 0;
    for (SDL_Scancode s : c.Held)
      held = static_cast<uint8_t>(held | ModifierKeyBit(s));
    EXPECT_EQ(FlagsOfModifierKeys(held), c.Flags) << c.Held.size() << " keys";
  }
  // Letting go of one Alt while the other is held keeps Alt down.
  uint8_t both =
      static_cast<uint8_t>(ModifierKeyBit(SDL_SCANCODE_LALT) | ModifierKeyBit(SDL_SCANCODE_RALT));
  uint8_t one = static_cast<uint8_t>(both & ~ModifierKeyBit(SDL_SCANCODE_LALT));
  EXPECT_EQ(FlagsOfModifierKeys(one), KeyFlagAlt);
}

}  // namespace
