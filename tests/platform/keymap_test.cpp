/*
 * Checks how a key press on the host becomes the character and scan code pair that a PC BIOS
 * reports, or an action the host keeps for itself. TranslateKeyDown decides from the key's
 * position, the layout's character and the modifiers. For a printable key it may give only the
 * scan code and wait, and TextStrokes then joins that code to the text that arrives. The other
 * tests hold the script runner's key names, the browser's key names and the modifier flags to the
 * same keys.
 */
#include "platform/session/keymap.h"

#include <gtest/gtest.h>

#include "platform/replay/script.h"

namespace {

// One row of the table: the first four fields describe the press, the last three the expected
// answer. How many of those three are compared depends on Action.
struct KeyCase {
  const char* What;
  // The position on the keyboard, which settles the scan code. Ctrl+A on AZERTY is KeyQ here and
  // so expects scan code 10h, the place of Q on a US keyboard.
  HostKey Key;
  // What the layout puts on the key without modifiers, or 0 where the row gives no character. It
  // settles the control code: the same AZERTY row has 'a' here and expects 01h.
  char32_t LayoutChar;
  KeyModifiers Mod;
  // Stroke is complete at once, AwaitText leaves the character to the text input, and the
  // remaining values give the game no key.
  KeyAction Action;
  // Compared for Stroke only; the 0 in other rows is a filler. The cursor keys expect E0h here and
  // the keypad without Num Lock 00h, which is how two keys with the same scan code stay apart.
  uint8_t Char;
  // Compared for Stroke and AwaitText. Keypad / and keypad Enter expect E0h here instead of a
  // position of their own, so a program can tell them from the main keys.
  uint8_t Scan;
};

// Each of these sets one modifier and leaves the others off; rows that need several build their
// own value in place.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.Shift = true};
constexpr KeyModifiers kCtrl{.Ctrl = true};
constexpr KeyModifiers kAlt{.Alt = true};
constexpr KeyModifiers kNum{.NumLock = true};

// What the BIOS of an enhanced keyboard reports, and what stays with the host.
const KeyCase kKeyCases[] = {
    {"Esc", HostKey::Escape, 0, kNone, KeyAction::Stroke, 0x1B, 0x01},
    {"Enter", HostKey::Enter, 0, kNone, KeyAction::Stroke, 0x0D, 0x1C},
    {"Backspace", HostKey::Backspace, 0, kNone, KeyAction::Stroke, 0x08, 0x0E},
    {"Tab", HostKey::Tab, 0, kNone, KeyAction::Stroke, 0x09, 0x0F},
    {"Shift+Tab", HostKey::Tab, 0, kShift, KeyAction::Stroke, 0x00, 0x0F},
    {"Page Up", HostKey::PageUp, 0, kNone, KeyAction::Stroke, 0xE0, 0x49},
    {"Page Down", HostKey::PageDown, 0, kNone, KeyAction::Stroke, 0xE0, 0x51},
    {"Home", HostKey::Home, 0, kNone, KeyAction::Stroke, 0xE0, 0x47},
    {"End", HostKey::End, 0, kNone, KeyAction::Stroke, 0xE0, 0x4F},
    {"Insert", HostKey::Insert, 0, kNone, KeyAction::Stroke, 0xE0, 0x52},
    {"Delete", HostKey::Delete, 0, kNone, KeyAction::Stroke, 0xE0, 0x53},
    {"Up", HostKey::ArrowUp, 0, kNone, KeyAction::Stroke, 0xE0, 0x48},
    {"Down", HostKey::ArrowDown, 0, kNone, KeyAction::Stroke, 0xE0, 0x50},
    {"Left", HostKey::ArrowLeft, 0, kNone, KeyAction::Stroke, 0xE0, 0x4B},
    {"Right", HostKey::ArrowRight, 0, kNone, KeyAction::Stroke, 0xE0, 0x4D},
    {"F2", HostKey::F2, 0, kNone, KeyAction::Stroke, 0x00, 0x3C},
    {"F10", HostKey::F10, 0, kNone, KeyAction::Stroke, 0x00, 0x44},
    // The keypad: digits with Num Lock, 00h without.
    {"keypad 9", HostKey::Numpad9, 0, kNone, KeyAction::Stroke, 0x00, 0x49},
    {"keypad 9, Num Lock", HostKey::Numpad9, 0, kNum, KeyAction::Stroke, '9', 0x49},
    {"keypad 1", HostKey::Numpad1, 0, kNone, KeyAction::Stroke, 0x00, 0x4F},
    {"keypad .", HostKey::NumpadDecimal, 0, kNum, KeyAction::Stroke, '.', 0x53},
    {"keypad +", HostKey::NumpadAdd, 0, kNone, KeyAction::Stroke, '+', 0x4E},
    {"keypad /", HostKey::NumpadDivide, 0, kNone, KeyAction::Stroke, '/', 0xE0},
    {"keypad Enter", HostKey::NumpadEnter, 0, kNone, KeyAction::Stroke, 0x0D, 0xE0},
    // Characters come from the text input; the key press gives their scan code.
    {"s", HostKey::KeyS, U's', kNone, KeyAction::AwaitText, 0, 0x1F},
    // Shift with a top-row digit is the digit, whatever the layout puts above it.
    {"Shift+1", HostKey::Digit1, U'1', kShift, KeyAction::Stroke, '1', 0x02},
    {"Shift+2", HostKey::Digit2, U'2', kShift, KeyAction::Stroke, '2', 0x03},
    {"Shift+9", HostKey::Digit9, U'9', kShift, KeyAction::Stroke, '9', 0x0A},
    {"Shift+0", HostKey::Digit0, U'0', kShift, KeyAction::Stroke, '0', 0x0B},
    {"Shift+2 on AZERTY (e acute)", HostKey::Digit2, U'\u00E9', kShift, KeyAction::Stroke, '2',
     0x03},
    {"Shift+minus", HostKey::Minus, U'-', kShift, KeyAction::AwaitText, 0, 0x0C},
    {"Shift+s", HostKey::KeyS, U's', kShift, KeyAction::AwaitText, 0, 0x1F},
    {"2", HostKey::Digit2, U'2', kNone, KeyAction::AwaitText, 0, 0x03},
    {"space", HostKey::Space, 0, kNone, KeyAction::AwaitText, 0, 0x39},
    // Ctrl+letter is the control code, by the letter the layout puts on the key.
    {"Ctrl+A", HostKey::KeyA, U'a', kCtrl, KeyAction::Stroke, 0x01, 0x1E},
    {"Ctrl+Z", HostKey::KeyZ, U'z', kCtrl, KeyAction::Stroke, 0x1A, 0x2C},
    {"Ctrl+A on AZERTY", HostKey::KeyQ, U'a', kCtrl, KeyAction::Stroke, 0x01, 0x10},
    {"Ctrl+1", HostKey::Digit1, U'1', kCtrl, KeyAction::Nothing, 0, 0},
    // Alt leaves the codes as they are: the map reads these while Alt is held.
    {"Alt+Page Up", HostKey::PageUp, 0, kAlt, KeyAction::Stroke, 0xE0, 0x49},
    {"Alt+Page Down", HostKey::PageDown, 0, kAlt, KeyAction::Stroke, 0xE0, 0x51},
    {"Alt+s", HostKey::KeyS, U's', kAlt, KeyAction::Stroke, 's', 0x1F},
    {"Alt+Shift+i", HostKey::KeyI, U'i', KeyModifiers{.Shift = true, .Alt = true},
     KeyAction::Stroke, 'I', 0x17},
    {"Alt+i, Caps Lock", HostKey::KeyI, U'i', KeyModifiers{.Alt = true, .CapsLock = true},
     KeyAction::Stroke, 'I', 0x17},
    {"Alt+Shift+q, Caps Lock", HostKey::KeyQ, U'q',
     KeyModifiers{.Shift = true, .Alt = true, .CapsLock = true}, KeyAction::Stroke, 'q', 0x10},
    {"Alt+Esc", HostKey::Escape, 0, kAlt, KeyAction::Stroke, 0x1B, 0x01},
    {"Alt+1", HostKey::Digit1, U'1', kAlt, KeyAction::Stroke, '1', 0x02},
    // The host's own keys.
    {"F11", HostKey::F11, 0, kNone, KeyAction::ToggleFullscreen, 0, 0},
    {"F12", HostKey::F12, 0, kNone, KeyAction::Screenshot, 0, 0},
    {"Alt+F12", HostKey::F12, 0, kAlt, KeyAction::Screenshot, 0, 0},
    {"Shift+F12", HostKey::F12, 0, kShift, KeyAction::ToggleGif, 0, 0},
    {"F6", HostKey::F6, 0, kNone, KeyAction::StepFrame, 0, 0},
    {"F7", HostKey::F7, 0, kNone, KeyAction::Slower, 0, 0},
    {"Ctrl+F8", HostKey::F8, 0, kCtrl, KeyAction::Faster, 0, 0},
    {"Ctrl+F10", HostKey::F10, 0, kCtrl, KeyAction::ReleaseMouse, 0, 0},
    {"F1", HostKey::F1, 0, kNone, KeyAction::ShowHelp, 0, 0},
    {"F9", HostKey::F9, 0, kNone, KeyAction::TogglePause, 0, 0},
    {"Shift+F9", HostKey::F9, 0, kShift, KeyAction::TogglePause, 0, 0},
    {"Pause", HostKey::Pause, 0, kNone, KeyAction::TogglePause, 0, 0},
    // Keys that give the game nothing by themselves.
    {"left Shift", HostKey::ShiftLeft, 0, kShift, KeyAction::Nothing, 0, 0},
    {"left Alt", HostKey::AltLeft, 0, kAlt, KeyAction::Nothing, 0, 0},
    {"Caps Lock", HostKey::CapsLock, 0, kNone, KeyAction::Nothing, 0, 0},
    {"a media key", HostKey::Unknown, 0, kNone, KeyAction::Nothing, 0, 0},
};

// Runs the whole table through the translation. The checks don't stop at a failure, so one run
// names every row that is wrong.
TEST(Keymap, HostKeysBecomeTheBiosPairsOfAnEnhancedKeyboard) {
  for (const KeyCase& c : kKeyCases) {
    KeyResult r = TranslateKeyDown(c.Key, c.LayoutChar, c.Mod);
    EXPECT_EQ(r.Action, c.Action) << c.What;
    // A stroke goes to the game as it is, so both halves of the pair have to be right.
    if (c.Action == KeyAction::Stroke) {
      EXPECT_EQ(r.Stroke.Char, c.Char) << c.What;
      EXPECT_EQ(r.Stroke.Scan, c.Scan) << c.What;
    }
    // Only the scan code is settled at the press. For S it is 1Fh, the code that is later handed
    // to TextStrokes together with the typed text.
    if (c.Action == KeyAction::AwaitText) {
      EXPECT_EQ(r.Stroke.Scan, c.Scan) << c.What;
    }
  }
}

TEST(Keymap, EveryKeyAScriptNamesComesFromTheSameHostKey) {
  // A recording replays what a host typed: the runner's named keys and the
  // hosts' must be the same pairs.
  const std::pair<const char*, HostKey> named[] = {
      {"esc", HostKey::Escape},     {"enter", HostKey::Enter},
      {"tab", HostKey::Tab},        {"backspace", HostKey::Backspace},
      {"pgup", HostKey::PageUp},    {"pgdn", HostKey::PageDown},
      {"home", HostKey::Home},      {"end", HostKey::End},
      {"ins", HostKey::Insert},     {"del", HostKey::Delete},
      {"up", HostKey::ArrowUp},     {"down", HostKey::ArrowDown},
      {"left", HostKey::ArrowLeft}, {"right", HostKey::ArrowRight},
      {"f2", HostKey::F2},          {"f10", HostKey::F10},
  };
  // These keys type no text, so the press alone has to give the full pair the script's name stands
  // for.
  for (const auto& [name, key] : named) {
    std::optional<KeyStroke> expected = KeyByName(name);
    // Stops here when the runner doesn't know the name, since the optional is dereferenced just
    // below.
    ASSERT_TRUE(expected) << name;
    // Layout character 0 and no modifiers: the pair has to follow from the position alone.
    KeyResult r = TranslateKeyDown(key, 0, kNone);
    EXPECT_EQ(r.Stroke.Char, expected->Char) << name;
    EXPECT_EQ(r.Stroke.Scan, expected->Scan) << name;
  }
  // The printable characters of a US keyboard carry the scan codes the runner gives them.
  const std::pair<char, HostKey> typed[] = {
      {'a', HostKey::KeyA},         {'q', HostKey::KeyQ},       {'z', HostKey::KeyZ},
      {'m', HostKey::KeyM},         {'1', HostKey::Digit1},     {'0', HostKey::Digit0},
      {'-', HostKey::Minus},        {'=', HostKey::Equal},      {'[', HostKey::BracketLeft},
      {']', HostKey::BracketRight}, {';', HostKey::Semicolon},  {'\'', HostKey::Quote},
      {'`', HostKey::Backquote},    {'\\', HostKey::Backslash}, {',', HostKey::Comma},
      {'.', HostKey::Period},       {'/', HostKey::Slash},      {'!', HostKey::Digit1},
      {'Q', HostKey::KeyQ},         {'?', HostKey::Slash},
  };
  // Only scan codes are compared, because the characters of these keys come from the text input.
  // Shifted characters share the key of the plain one: '!' and '1' are both Digit1 and need the
  // same code.
  for (const auto& [c, key] : typed) {
    // The runner knows a printable key by the character itself, so the name is a string of length
    // one.
    std::optional<KeyStroke> expected = KeyByName(std::string(1, c));
    ASSERT_TRUE(expected) << c;
    EXPECT_EQ(PcScanCode(key), expected->Scan) << c;
  }
  // The space bar goes by a word in scripts, not by its character, so it stands outside the table
  // above.
  EXPECT_EQ(PcScanCode(HostKey::Space), KeyByName("space")->Scan);
}

// The browser's code names a place on the keyboard, not the letter typed there. The match is
// exact, including case: "KeyA" is found and "keya" is Unknown, as is the empty name.
TEST(Keymap, TheBrowsersKeyNamesGiveTheirPositions) {
  const std::pair<const char*, HostKey> cases[] = {
      {"KeyA", HostKey::KeyA},
      {"KeyZ", HostKey::KeyZ},
      {"Digit1", HostKey::Digit1},
      {"Digit0", HostKey::Digit0},
      {"Escape", HostKey::Escape},
      {"Enter", HostKey::Enter},
      {"Backslash", HostKey::Backslash},
      {"IntlBackslash", HostKey::IntlBackslash},
      {"F1", HostKey::F1},
      {"F12", HostKey::F12},
      {"PageUp", HostKey::PageUp},
      {"ArrowDown", HostKey::ArrowDown},
      {"Numpad7", HostKey::Numpad7},
      {"NumpadEnter", HostKey::NumpadEnter},
      {"ShiftRight", HostKey::ShiftRight},
      {"AltLeft", HostKey::AltLeft},
      {"ControlRight", HostKey::ControlRight},
      {"Pause", HostKey::Pause},
      // Names of keys the PC keyboard has not got, and no name at all.
      {"AudioVolumeUp", HostKey::Unknown},
      {"Lang1", HostKey::Unknown},
      {"", HostKey::Unknown},
      {"keya", HostKey::Unknown},
  };
  for (const auto& [code, key] : cases)
    EXPECT_EQ(HostKeyByCode(code), key) << code;
  // The same key pressed in a browser and in SDL types the same pair.
  KeyResult r = TranslateKeyDown(HostKeyByCode("PageUp"), 0, kNone);
  // E0h marks the Page Up of the cursor block; the 9 on the keypad shares scan code 49h but has
  // 00h here without Num Lock.
  EXPECT_EQ(r.Stroke.Char, 0xE0);
  EXPECT_EQ(r.Stroke.Scan, 0x49);
  // The keypad's 5 has a scan code of its own, between the 4Bh of left and the 4Dh of right.
  EXPECT_EQ(PcScanCode(HostKeyByCode("Numpad5")), 0x4C);
}

// This is the second half of an AwaitText press: the text gives the characters, and the scan code
// kept from the press is passed in beside it.
TEST(Keymap, TextInputTypesThePrintableCharactersWithTheKeysScanCode) {
  std::vector<KeyStroke> s = TextStrokes("S", 0x1F);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Char, 'S');
  EXPECT_EQ(s[0].Scan, 0x1F);

  // One press can deliver several characters; each becomes a stroke of its own, in the order of
  // the text.
  s = TextStrokes("ab", 0x1E);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1].Char, 'b');

  // Characters the PC keyboard cannot type are left out.
  EXPECT_TRUE(TextStrokes("\xC3\xA9", 0x12).empty());  // e with an acute accent
  // The two bytes C3h A4h are one character and have to vanish together, leaving the x as the only
  // stroke. In the literal, x also ends the hex escape; a letter from a to f there would be read
  // as part of it.
  s = TextStrokes("\xC3\xA4x", 0x2D);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Char, 'x');
}

// Two steps are tested together: ModifierKeyBit gives a physical key its bit in a mask of held
// keys, and FlagsOfModifierKeys turns the mask into the flags. The two Shifts keep separate flags,
// while both Ctrls share one and so do both Alts.
TEST(Keymap, ModifierKeysHoldTheirFlagBits) {
  struct Case {
    std::vector<HostKey> Held;
    uint8_t Flags;
  };
  const Case cases[] = {
      {{}, 0},
      {{HostKey::ShiftRight}, KeyFlagRightShift},
      {{HostKey::ShiftLeft}, KeyFlagLeftShift},
      {{HostKey::ShiftLeft, HostKey::ShiftRight}, KeyFlagLeftShift | KeyFlagRightShift},
      {{HostKey::ControlLeft}, KeyFlagCtrl},
      {{HostKey::ControlRight}, KeyFlagCtrl},
      {{HostKey::AltLeft}, KeyFlagAlt},
      {{HostKey::AltRight}, KeyFlagAlt},
      {{HostKey::AltLeft, HostKey::AltRight, HostKey::ControlLeft}, KeyFlagAlt | KeyFlagCtrl},
      {{HostKey::KeyA}, 0},
  };
  for (const Case& c : cases) {
    // Built up as a host would while keys go down. A key that is no modifier, such as KeyA, must
    // leave the flags at 0.
    uint8_t held = 0;
    for (HostKey s : c.Held)
      held = static_cast<uint8_t>(held | ModifierKeyBit(s));
    EXPECT_EQ(FlagsOfModifierKeys(held), c.Flags) << c.Held.size() << " keys";
  }
  // Letting go of one Alt while the other is held keeps Alt down.
  uint8_t both =
      static_cast<uint8_t>(ModifierKeyBit(HostKey::AltLeft) | ModifierKeyBit(HostKey::AltRight));
  // The mask still holds the right Alt. Had only the shared Alt flag been stored, letting go of
  // the left key would have cleared it for both. The cast is needed because ~ works on int.
  uint8_t one = static_cast<uint8_t>(both & ~ModifierKeyBit(HostKey::AltLeft));
  EXPECT_EQ(FlagsOfModifierKeys(one), KeyFlagAlt);
}

}  // namespace
