#include "platform/web/browser_keys.h"

namespace {

// The one character of a key's text, or 0 when it is a key name or empty.
char32_t OneCharacter(std::string_view utf8) {
  if (utf8.empty()) return 0;
  auto lead = static_cast<unsigned char>(utf8[0]);
  size_t length = lead < 0x80         ? 1
                  : (lead >> 5) == 6  ? 2
                  : (lead >> 4) == 14 ? 3
                  : (lead >> 3) == 30 ? 4
                                      : 0;
  if (length == 0 || utf8.size() != length) return 0;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i)
    c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
  return c;
}

bool IsKeypadKey(HostKey k) {
  return k >= HostKey::Numpad1 && k <= HostKey::NumpadDecimal;
}

}  // namespace

BrowserKeyPress TranslateBrowserKeyDown(std::string_view code, std::string_view key, bool shift,
                                        bool ctrl, bool alt) {
  const HostKey position = HostKeyByCode(code);
  const char32_t typed = OneCharacter(key);
  const bool upperLetter = typed >= U'A' && typed <= U'Z';
  KeyModifiers mods;
  mods.Shift = shift;
  mods.Ctrl = ctrl;
  mods.Alt = alt;
  // A letter typed in upper case without Shift, or in lower case with it: Caps Lock.
  mods.CapsLock = (upperLetter || (typed >= U'a' && typed <= U'z')) && upperLetter != shift;
  // The keypad types its digits only while Num Lock is on.
  mods.NumLock = IsKeypadKey(position) && typed != 0;
  const char32_t layoutChar = upperLetter ? typed - U'A' + U'a' : typed;

  KeyResult r = TranslateKeyDown(position, layoutChar, mods);
  BrowserKeyPress press;
  press.Action = r.Action;
  if (r.Action == KeyAction::Stroke) press.Strokes.push_back(r.Stroke);
  if (r.Action == KeyAction::AwaitText) {
    press.Action = KeyAction::Stroke;
    if (typed != 0) press.Strokes = TextStrokes(key, r.Stroke.Scan);
    if (press.Strokes.empty()) press.Action = KeyAction::Nothing;
  }
  return press;
}
