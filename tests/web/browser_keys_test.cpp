/*
 * Runs a table of browser key presses through TranslateBrowserKeyDown and compares the action and
 * the keystrokes that come back. A press is described by the physical key, the text the layout
 * gives it and the Shift, Ctrl and Alt states. The result is either a keystroke for the PC, an
 * action for the host such as a pause, or nothing.
 */
#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(BrowserKeys, KeyPressesTypeWhatTheBrowserSaysTheKeyTypes) {
  struct Case {
    const char* What;
    // The physical key, named by its place on a US keyboard, which decides the scan code. The key
    // that types a on AZERTY is KeyQ, so it gives 'a' with scan code 0x10, not the 0x1E of KeyA.
    const char* Code;
    // What the layout types, with Shift and Caps Lock already applied. This is why Alt+Shift+q
    // with Caps Lock expects a small 'q'. An accented letter arrives as two UTF-8 bytes and yields
    // no stroke.
    const char* Key;
    bool Shift, Ctrl, Alt;
    KeyAction Action;
    // One stroke when the action is Stroke, and empty for the other actions.
    std::vector<KeyStroke> Strokes;
  };
  // Ctrl turns a letter into its control code, so Ctrl+A gives character 0x01 and keeps scan code
  // 0x1E. Plain F10 is a stroke for the PC, while Ctrl+F10 belongs to the host.
  const Case cases[] = {
      {"s", "KeyS", "s", false, false, false, KeyAction::Stroke, {{'s', 0x1F}}},
      {"S with Shift", "KeyS", "S", true, false, false, KeyAction::Stroke, {{'S', 0x1F}}},
      {"S with Caps Lock", "KeyS", "S", false, false, false, KeyAction::Stroke, {{'S', 0x1F}}},
      // Shift with a top-row digit is the digit, whatever the layout types.
      {"Shift+1 on a US layout types 1",
       "Digit1",
       "!",
       true,
       false,
       false,
       KeyAction::Stroke,
       {{'1', 0x02}}},
      {"Shift+minus on a US layout",
       "Minus",
       "_",
       true,
       false,
       false,
       KeyAction::Stroke,
       {{'_', 0x0C}}},
      {"Shift+& on AZERTY types 1",
       "Digit1",
       "1",
       true,
       false,
       false,
       KeyAction::Stroke,
       {{'1', 0x02}}},
      {"a on AZERTY", "KeyQ", "a", false, false, false, KeyAction::Stroke, {{'a', 0x10}}},
      {"space", "Space", " ", false, false, false, KeyAction::Stroke, {{' ', 0x39}}},
      {"Esc", "Escape", "Escape", false, false, false, KeyAction::Stroke, {{0x1B, 0x01}}},
      {"Page Up", "PageUp", "PageUp", false, false, false, KeyAction::Stroke, {{0xE0, 0x49}}},
      {"Alt+Page Down",
       "PageDown",
       "PageDown",
       false,
       false,
       true,
       KeyAction::Stroke,
       {{0xE0, 0x51}}},
      {"Alt+Shift+i", "KeyI", "I", true, false, true, KeyAction::Stroke, {{'I', 0x17}}},
      {"Alt+i with Caps Lock", "KeyI", "I", false, false, true, KeyAction::Stroke, {{'I', 0x17}}},
      {"Alt+Shift+q with Caps Lock",
       "KeyQ",
       "q",
       true,
       false,
       true,
       KeyAction::Stroke,
       {{'q', 0x10}}},
      {"Ctrl+A", "KeyA", "a", false, true, false, KeyAction::Stroke, {{0x01, 0x1E}}},
      {"keypad 7, Num Lock", "Numpad7", "7", false, false, false, KeyAction::Stroke, {{'7', 0x47}}},
      {"keypad 7", "Numpad7", "Home", false, false, false, KeyAction::Stroke, {{0x00, 0x47}}},
      {"F10", "F10", "F10", false, false, false, KeyAction::Stroke, {{0x00, 0x44}}},
      // What the PC keyboard cannot type, and keys that type nothing yet.
      {"e with an acute accent", "Digit2", "\xC3\xA9", false, false, false, KeyAction::Nothing, {}},
      {"a dead key", "BracketLeft", "Dead", false, false, false, KeyAction::Nothing, {}},
      {"an unknown key",
       "AudioVolumeUp",
       "AudioVolumeUp",
       false,
       false,
       false,
       KeyAction::Nothing,
       {}},
      // The host's own.
      {"F11", "F11", "F11", false, false, false, KeyAction::ToggleFullscreen, {}},
      {"F12", "F12", "F12", false, false, false, KeyAction::Screenshot, {}},
      {"Ctrl+F10", "F10", "F10", false, true, false, KeyAction::ReleaseMouse, {}},
      {"F1", "F1", "F1", false, false, false, KeyAction::ShowHelp, {}},
      {"F9", "F9", "F9", false, false, false, KeyAction::TogglePause, {}},
      {"Pause", "Pause", "Pause", false, false, false, KeyAction::TogglePause, {}},
  };
  for (const Case& c : cases) {
    BrowserKeyPress p = TranslateBrowserKeyDown(c.Code, c.Key, c.Shift, c.Ctrl, c.Alt);
    EXPECT_EQ(p.Action, c.Action) << c.What;
    // Fatal, unlike the checks around it: the loop below indexes both lists by the expected length
    // and would read past the end of a shorter result. A mismatch here also ends the test before
    // the remaining cases.
    ASSERT_EQ(p.Strokes.size(), c.Strokes.size()) << c.What;
    for (size_t i = 0; i < c.Strokes.size(); ++i) {
      EXPECT_EQ(p.Strokes[i].Char, c.Strokes[i].Char) << c.What;
      EXPECT_EQ(p.Strokes[i].Scan, c.Strokes[i].Scan) << c.What;
    }
  }
}

}  // namespace
