// A browser's key presses for the shared keyboard table (platform/session/keymap.h).
//
// KeyboardEvent.code names the key's position; KeyboardEvent.key is the
// character the key types with the modifiers in force (or the key's name,
// "PageUp", "Dead", when it types none). From the key alone follow the
// layout's character, the Caps Lock state a letter was typed with and the
// Num Lock state of the keypad, so no further state of the browser is needed.
#pragma once

#include <string_view>
#include <vector>

#include "platform/session/keymap.h"

struct BrowserKeyPress {
  KeyAction Action = KeyAction::Nothing;  // never AwaitText: the text is here already
  std::vector<KeyStroke> Strokes;         // for the keyboard buffer, when Action is Stroke
};

BrowserKeyPress TranslateBrowserKeyDown(std::string_view code, std::string_view key, bool shift,
                                        bool ctrl, bool alt);
