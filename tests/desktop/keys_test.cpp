/*
 * Feeds a table of SDL key presses through TranslateSdlKeyDown and compares the action and the
 * character and scan code pair that come back. The scancode tells where the key sits, the keycode
 * what the player's layout puts there, and the mask which modifiers are on. The last two checks
 * take the mapping from SDL scancodes to host keys by itself.
 */
#include "platform/desktop/keys.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopKeys, SdlKeyPressesReachTheSharedTableWithTheirModifiers) {
  struct Case {
    const char* What;
    SDL_Scancode Scancode;
    SDL_Keycode Key;
    uint16_t Mod;
    KeyAction Action;
    uint8_t Char;
    uint8_t Scan;
  };
  // Ctrl+A on AZERTY shows which input feeds which output: the keycode a becomes character 0x01,
  // while the scancode of the Q position becomes scan 0x10. AwaitText already carries its scan
  // code but character 0. Rows with an action other than Stroke or AwaitText expect 0 for both.
  const Case cases[] = {
      {"Page Up", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, KeyAction::Stroke, 0xE0, 0x49},
      {"s", SDL_SCANCODE_S, SDLK_s, KMOD_NONE, KeyAction::AwaitText, 0, 0x1F},
      {"keypad 9, Num Lock", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM, KeyAction::Stroke, '9', 0x49},
      {"keypad 9", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, KeyAction::Stroke, 0x00, 0x49},
      {"Ctrl+A on AZERTY", SDL_SCANCODE_Q, SDLK_a, KMOD_RCTRL, KeyAction::Stroke, 0x01, 0x10},
      {"Alt+Shift+i", SDL_SCANCODE_I, SDLK_i, KMOD_LALT | KMOD_RSHIFT, KeyAction::Stroke, 'I',
       0x17},
      {"Alt+i, Caps Lock", SDL_SCANCODE_I, SDLK_i, KMOD_RALT | KMOD_CAPS, KeyAction::Stroke, 'I',
       0x17},
      // A keycode without a character gives the table none.
      {"Alt+Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LALT, KeyAction::Stroke, 0xE0, 0x47},
      {"Alt+F3", SDL_SCANCODE_F3, SDLK_F3, KMOD_LALT, KeyAction::Stroke, 0x00, 0x3D},
      {"F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE, KeyAction::ToggleSound, 0, 0},
      {"Alt+a media key", SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY, KMOD_LALT, KeyAction::Nothing, 0,
       0},
      {"Ctrl+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LCTRL, KeyAction::ReleaseMouse, 0, 0},
      {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, KeyAction::TogglePause, 0, 0},
      {"Shift+2 on AZERTY (e acute)", SDL_SCANCODE_2, SDL_Keycode{0xE9}, KMOD_LSHIFT,
       KeyAction::Stroke, '2', 0x03},
  };
  for (const Case& c : cases) {
    KeyResult r = TranslateSdlKeyDown(c.Scancode, c.Key, c.Mod);
    EXPECT_EQ(r.Action, c.Action) << c.What;
    EXPECT_EQ(r.Stroke.Char, c.Char) << c.What;
    EXPECT_EQ(r.Stroke.Scan, c.Scan) << c.What;
  }
  EXPECT_EQ(ModifierKeyBit(HostKeyOf(SDL_SCANCODE_RALT)), ModifierKeyBit(HostKey::AltRight));
  EXPECT_EQ(PcScanCode(HostKeyOf(SDL_SCANCODE_NONUSHASH)), 0x2B);
}

}  // namespace
