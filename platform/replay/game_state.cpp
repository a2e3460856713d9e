/*
 * Copies a Game into a GameState value and back, field by field in the same order. Most fields are
 * plain assignments; the atomic tick count goes through load and store, and the pages are held by
 * pointer. A field added to one function needs its line in the other, or a restore leaves the
 * running game's later value in place.
 */
#include "platform/replay/game_state.h"

void SaveGame(const Game& g, const GameState* near, GameState& s) {
  s.rng = g.rng;
  s.input = g.input;
  s.TickCount = g.speed.TickCount.load();
  s.TimerInstalled = g.speed.Installed;
  s.SavedHandler = g.speed.SavedHandler;
  s.WaitCounter = g.speed.WaitCounter;
  s.LastTick = g.speed.LastTick;
  s.IdleCount = g.speed.IdleCount;
  s.frame = g.frame;
  for (size_t i = 0; i < s.Pages.size(); ++i) {
    const Page* page = g.vga.Pages[i].get();
    if (!page) {
      s.Pages[i].reset();
    } else if (near && near->Pages[i] && *near->Pages[i] == *page) {
      // Compared by content, slot by slot. Sharing works because saved pages are const: a later
      // frame writes to the Game's own page, not to this one.
      s.Pages[i] = near->Pages[i];
    } else {
      s.Pages[i] = std::make_shared<const Page>(*page);
    }
  }
  s.clip = g.vga.clip;
  s.mouse = g.mouse;
  s.world = g.world;
  s.view = g.view;
  s.draw = g.draw;
  s.mouseState = g.mouseState;
  s.stars = g.stars;
  s.command = g.command;
  s.orders = g.orders;
  s.alt = g.alt;
  s.overlay = g.overlay;
  s.ButtonRect = g.ButtonRect;
}

void RestoreGame(const GameState& s, Game& g) {
  g.rng = s.rng;
  g.input = s.input;
  g.speed.TickCount.store(s.TickCount);
  g.speed.Installed = s.TimerInstalled;
  g.speed.SavedHandler = s.SavedHandler;
  g.speed.WaitCounter = s.WaitCounter;
  g.speed.LastTick = s.LastTick;
  g.speed.IdleCount = s.IdleCount;
  g.frame = s.frame;
  for (size_t i = 0; i < s.Pages.size(); ++i) {
    // An empty slot frees the Game's page. Otherwise an allocated page is overwritten where it
    // stands, so its address does not change.
    if (!s.Pages[i]) {
      g.vga.Pages[i].reset();
    } else if (g.vga.Pages[i]) {
      *g.vga.Pages[i] = *s.Pages[i];
    } else {
      g.vga.Pages[i] = std::make_unique<Page>(*s.Pages[i]);
    }
  }
  g.vga.clip = s.clip;
  g.mouse = s.mouse;
  g.world = s.world;
  g.view = s.view;
  g.draw = s.draw;
  g.mouseState = s.mouseState;
  g.stars = s.stars;
  g.command = s.command;
  g.orders = s.orders;
  g.alt = s.alt;
  g.overlay = s.overlay;
  g.ButtonRect = s.ButtonRect;
}
