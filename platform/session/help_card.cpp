/*
 * Lays a fixed two-column table of controls over an RGB picture. The two variants of the table
 * have the same number of entries, so HelpCardPlace sizes the card from one of them for both.
 * DrawHelpCard takes that box, paints background and border, then moves y down through title,
 * entries and footer.
 */
#include "platform/session/help_card.h"

#include <array>

namespace {

// An input has 14 cells of 6 pixels before the effects begin. An effect has 300 - 2 * 6 - 14 * 6 =
// 204 pixels, or 34 cells, up to the right margin. Nothing wraps or cuts longer text.
constexpr std::array<HelpEntry, 20> kEntries = {{
    {"left click", "select a ship, Shift: toggle it"},
    {"left drag", "select your ships in the box"},
    {"Ctrl+click", "follow a ship, on space stop"},
    {"right click", "move, escort or attack there"},
    {"middle click", "hold and face the point"},
    {"panel button", "the selected ships hold"},
    {"screen edge", "scrolls the view"},
    {"1 to 9", "select a group, Shift: add it"},
    {"g, 1 to 9", "make the selection that group"},
    {"t", "goal lines on or off"},
    {"Alt held", "the map, Page Up/Down: scale"},
    {"s  f  d", "test keys: enemy, yours, remove"},
    {"Esc, F9", "end the game, pause (or Pause)"},
    {"Zeit FPS m3/4", "spare time, frames/s, mouse x y"},
    {"F11  F12", "fullscreen, screenshot, Shift: GIF"},  // kGifLine
    {"F6  F7  F8", "paused: a frame; slower, faster"},
    {"Ctrl+F10", "release the mouse"},
    {"Left  Right", "replay: 10 seconds back, on"},
    {"PgUp  PgDn", "replay: a minute back, on"},
    {"Home  End", "replay: the start, the end"},
}};

// The card of a host without GIFs, where Shift+F12 takes a screenshot too.
constexpr size_t kGifLine = 14;
constexpr std::array<HelpEntry, 20> kEntriesWithoutGifs = [] {
  std::array<HelpEntry, 20> e = kEntries;
  // The index counts from 0 and has to move with its entry when lines are added or removed above
  // it.
  e[kGifLine].Effect = "fullscreen, screenshot";
  return e;
}();

constexpr int kLine = 8;           // pixels from one line to the next
constexpr int kMargin = 6;         // inside the card's border
constexpr int kEffectColumn = 14;  // cells from the left margin to the effects

}  // namespace

const char* const HelpCardTitle = "Kestrom \u2014 controls";
const char* const HelpCardFooter = "Any key or click closes this card.";

std::span<const HelpEntry> HelpCardEntries(bool gifs) {
  if (!gifs) return kEntriesWithoutGifs;
  return kEntries;
}

HelpCardBox HelpCardPlace() {
  // The 3 extra lines are the title, the footer and the two half-line gaps. 20 entries give 12 +
  // 23 * 8 = 196 pixels; one more would give 204, higher than the picture's 200 rows.
  const int h = 2 * kMargin + (static_cast<int>(kEntries.size()) + 3) * kLine;
  const int w = 300;
  return HelpCardBox{(PictureWidth - w) / 2, (PictureHeight - h) / 2, w, h};
}

void DrawHelpCard(RgbPicture& pic, bool gifs) {
  const HelpCardBox b = HelpCardPlace();
  const uint32_t border = Rgb(120, 140, 190);
  FillRect(pic, b.X, b.Y, b.W, b.H, Rgb(12, 16, 30), 232);
  FillRect(pic, b.X, b.Y, b.W, 1, border);
  FillRect(pic, b.X, b.Y + b.H - 1, b.W, 1, border);
  FillRect(pic, b.X, b.Y, 1, b.H, border);
  FillRect(pic, b.X + b.W - 1, b.Y, 1, b.H, border);

  const int left = b.X + kMargin;
  // DrawHostText leaves the top pixel row of a cell blank, so starting one pixel higher puts the
  // letters exactly kMargin below the card's top.
  int y = b.Y + kMargin - 1;
  DrawHostText(pic, left, y, HelpCardTitle, Rgb(255, 220, 120));
  y += kLine + kLine / 2;
  for (const HelpEntry& e : HelpCardEntries(gifs)) {
    DrawHostText(pic, left, y, e.Input, Rgb(140, 230, 150));
    DrawHostText(pic, left + kEffectColumn * 6, y, e.Effect, Rgb(230, 230, 230));
    y += kLine;
  }
  y += kLine / 2;
  DrawHostText(pic, left, y, HelpCardFooter, Rgb(170, 180, 200));
}
