// Pause and the help card: when the host freezes the whole PC (no timer
// ticks, no frames, no input reaches the devices) and what it shows over the
// picture meanwhile.
//
// F9 (or Pause) pauses and resumes. Losing the focus pauses too, once the
// window has had it, unless turned off. F1 shows the help card, with the PC
// frozen under it; any key or click closes it and reaches nothing else. Esc
// while paused resumes and reaches the game, so the way out is never hidden.
// While paused, F6 runs exactly one frame. A replay pauses at the end of its
// recording, with a banner of its own.
#pragma once

#include <cstdint>

#include "platform/session/host_picture.h"
#include "platform/session/keymap.h"

// What happened on the host, as far as pausing is concerned.
enum class HostEvent : uint8_t {
  PauseKey,     // F9 or Pause
  HelpKey,      // F1
  EscKey,       // Esc, with or without modifiers
  OtherKey,     // any other key press for the game; not a modifier alone
  HostKey,      // a key the host keeps (fullscreen, screenshot, speed, seeking, ...)
  StepKey,      // F6: one frame while paused
  Click,        // a mouse button pressed
  FocusGained,  // the window got the keyboard focus
  FocusLost,
  Quit,         // the window is closed: the game must run on to its end
  ReplayEnded,  // a replay has shown the last frame of its recording
};

struct PauseState {
  bool AutoPause = true;  // losing the focus pauses
  bool Paused = false;    // by the player or by losing the focus
  bool HelpShown = false;
  bool HadFocus = false;
  bool HelpSeen = false;     // the card has been shown once
  bool AtReplayEnd = false;  // paused at the end of a replay's recording
  bool Watching = false;     // a replay is watched: F9 takes command, Pause watches on
};

// What a key press is to pausing, by what the keyboard table makes of it;
// esc: the key is Esc.
HostEvent KeyEventOf(KeyAction action, bool esc);

// Takes an event; true when the event goes on as usual (a key to the game, a
// click to the mouse, a host key to the host, F6 to the host for its one
// frame), false when pausing used it up.
bool PauseOnEvent(PauseState& s, HostEvent e);

// No ticks, no frames, no input for the PC.
constexpr bool Frozen(const PauseState& s) {
  return s.Paused || s.HelpShown;
}

// The banner's text, and the one at the end of a replay.
extern const char* const PauseBannerText;
extern const char* const ReplayEndBannerText;
extern const char* const ReplayPauseBannerText;

// Draws what the state shows over the picture: the help card (of a host that
// makes GIFs or not), or the banner while paused, or nothing.
void DrawPauseOverlay(const PauseState& s, RgbPicture& pic, bool gifs = true);
