/*
 * Decides how each host event changes the pause and the help card, and whether the event still
 * passes on. KeyEventOf reduces a key action to an event, PauseOnEvent applies it to the caller's
 * PauseState, and DrawPauseOverlay draws from that state alone.
 */
#include "platform/session/pause.h"

#include "platform/session/help_card.h"

const char* const PauseBannerText = "Paused \u2014 F9 to resume";
const char* const ReplayEndBannerText = "End of the recording \u2014 F9 plays on";
const char* const ReplayPauseBannerText = "Paused \u2014 F9 yours from here, Pause watch on";

HostEvent KeyEventOf(KeyAction action, bool esc) {
  switch (action) {
    case KeyAction::TogglePause:
      return HostEvent::PauseKey;
    case KeyAction::ShowHelp:
      return HostEvent::HelpKey;
    case KeyAction::ToggleFullscreen:
    case KeyAction::Screenshot:
    case KeyAction::ToggleGif:
    case KeyAction::ReleaseMouse:
    case KeyAction::Slower:
    case KeyAction::Faster:
      return HostEvent::HostKey;
    case KeyAction::StepFrame:
      return HostEvent::StepKey;
    default:
      return esc ? HostEvent::EscKey : HostEvent::OtherKey;
  }
}

namespace {

// Returns true when the event passes on. The events that are not keys or clicks are handled before
// the help card test, so an open card cannot swallow them.
bool Take(PauseState& s, HostEvent e) {
  if (e == HostEvent::Quit) {
    s.Paused = false;
    s.HelpShown = false;
    return true;
  }
  if (e == HostEvent::FocusGained) {
    s.HadFocus = true;
    return true;
  }
  if (e == HostEvent::FocusLost) {
    // Losing focus before ever having had it does not pause, and gaining it back does not resume.
    if (s.AutoPause && s.HadFocus) s.Paused = true;
    return true;
  }
  if (e == HostEvent::ReplayEnded) {
    s.Paused = true;
    s.AtReplayEnd = true;
    return true;
  }
  // Even Esc or the pause key only closes the card here; Paused stays as it was.
  if (s.HelpShown) {  // every key and click closes the card, and only that
    s.HelpShown = false;
    return false;
  }
  switch (e) {
    case HostEvent::PauseKey:
      s.Paused = !s.Paused;
      return false;
    case HostEvent::HelpKey:
      s.HelpShown = true;
      s.HelpSeen = true;
      return false;
    // Unlike the pause key, Esc ends the pause and also passes on.
    case HostEvent::EscKey:
      s.Paused = false;
      return true;
    case HostEvent::HostKey:
      return true;
    case HostEvent::StepKey:
      return s.Paused;
    default:  // OtherKey, Click
      return !s.Paused;
  }
}

}  // namespace

bool PauseOnEvent(PauseState& s, HostEvent e) {
  const bool passes = Take(s, e);
  // Done after every event, since Quit, Esc and the pause key can all end a pause; a flag left set
  // would put the end-of-recording banner on the next ordinary pause.
  if (!s.Paused) s.AtReplayEnd = false;
  return passes;
}

void DrawPauseOverlay(const PauseState& s, RgbPicture& pic, bool gifs) {
  // The card takes the place of the banner, and it shows whether or not the game is paused.
  if (s.HelpShown) {
    DrawHelpCard(pic, gifs);
    return;
  }
  if (!s.Paused) return;
  // A band across the middle of the picture, the text centred in it.
  constexpr int kTop = 92;
  constexpr int kHeight = 15;
  FillRect(pic, 0, kTop, PictureWidth, kHeight, Rgb(16, 20, 36));
  FillRect(pic, 0, kTop, PictureWidth, 1, Rgb(120, 140, 190));
  FillRect(pic, 0, kTop + kHeight - 1, PictureWidth, 1, Rgb(120, 140, 190));
  // The end of the replay is tested first, so it wins when Watching is set too.
  const char* text = s.AtReplayEnd ? ReplayEndBannerText
                     : s.Watching  ? ReplayPauseBannerText
                                   : PauseBannerText;
  DrawHostText(pic, (PictureWidth - HostTextWidth(text)) / 2, kTop + 4, text, Rgb(255, 255, 255));
}
