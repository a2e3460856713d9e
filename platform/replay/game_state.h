// The game's state between two frames as a value, for keyframes: copied out
// of a running Game and back into it whole, field by field, so that the
// frames after a restore compute exactly what they computed the first time.
//
// Not copied: what the start-up sets once and every frame only reads (the
// tables, the turned pictures of Dreh2D and the explosions of V2D, the log
// names and their results) and the references to the PC and the DOS
// services. A restore goes into the same Game whose start-up has run, so
// those are the same values already; the timer's hook, which points into
// that Game, stays valid.
//
// The pages are shared between the keyframes that hold the same picture:
// at a frame's end the back page is a copy of the background page, and the
// background changes rarely, so most keyframes add one page, the screen.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "shell/game.h"

struct GameState {
  RandomGen rng;
  Input input;
  // Speed, whose tick count is an atomic: its values.
  uint8_t TickCount = 0;
  bool TimerInstalled = false;
  InterruptHandler SavedHandler{};
  uint8_t WaitCounter = 0;
  uint8_t LastTick = 0;
  int32_t IdleCount = 0;

  FrameCounter frame;
  std::array<std::shared_ptr<const Page>, MaxPages + 1> Pages;  // none where none is allocated
  Clip clip;
  MouseRegs mouse;
  World world;
  View view;
  DrawState draw;
  MouseState mouseState;
  StarField stars;
  CommandViewState command;
  Orders orders;
  AltViewState alt;
  Overlay overlay;
  Rect ButtonRect;
};

// The game's state now; a page equal to the same page of `near` is shared
// with it.
void SaveGame(const Game& g, const GameState* near, GameState& s);
void RestoreGame(const GameState& s, Game& g);

// The memory the state holds apart from its pages.
constexpr size_t GameStateBytes = sizeof(GameState);
