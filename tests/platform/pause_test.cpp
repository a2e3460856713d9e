/*
 * Checks the state that freezes the game: a pause, the help card, or both at once. PauseOnEvent
 * takes one event, changes the PauseState and returns whether the event goes on to the game or the
 * host; Frozen follows from the two flags. The tests feed events in order, since what a key does
 * depends on the state the earlier ones left. Others check how KeyEventOf turns a translated key
 * into such an event, and which pixels DrawPauseOverlay changes.
 */
#include "platform/session/pause.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One event and what must hold right after it.
struct Step {
  HostEvent Event;
  bool Passes;  // the event goes on to the game or the host
  // Independent of the card: F1 over a pause gives true for both this and HelpShown, and closing
  // the card leaves this one true.
  bool Paused;
  bool HelpShown;
};

struct PauseCase {
  const char* What;
  // Copied into the state before the first event. It matters only to FocusLost, and even then only
  // after a FocusGained.
  bool AutoPause;
  // Played in order on one state, so each step starts from where the one before it ended.
  std::vector<Step> Steps;
};

using E = HostEvent;

// The card comes before the pause when both are up. In the F9 case, a HostKey that would pass
// during a plain pause only closes the card and returns false; the pause is still there, and the
// next F9 ends it. Getting the focus back doesn't resume a pause either; that takes F9 or Esc.
TEST(Pause, KeysFocusAndTheHelpCardFreezeAndFreeTheMachine) {
  const PauseCase cases[] = {
      {"F9 pauses, F9 resumes; neither reaches the game",
       true,
       {{E::PauseKey, false, true, false}, {E::PauseKey, false, false, false}}},
      {"keys and clicks while paused reach nothing",
       true,
       {{E::PauseKey, false, true, false},
        {E::OtherKey, false, true, false},
        {E::Click, false, true, false},
        {E::HostKey, true, true, false}}},  // fullscreen and screenshots still work
      {"Esc while paused resumes and reaches the game",
       true,
       {{E::PauseKey, false, true, false}, {E::EscKey, true, false, false}}},
      {"keys and clicks while playing reach the game",
       true,
       {{E::OtherKey, true, false, false},
        {E::Click, true, false, false},
        {E::EscKey, true, false, false}}},
      {"F1 shows the card, frozen; any key closes it and reaches nothing else",
       true,
       {{E::HelpKey, false, false, true},
        {E::OtherKey, false, false, false},
        {E::OtherKey, true, false, false}}},
      {"a click closes the card, and Esc does too without ending the game",
       true,
       {{E::HelpKey, false, false, true},
        {E::Click, false, false, false},
        {E::HelpKey, false, false, true},
        {E::EscKey, false, false, false}}},
      {"F9 closes the card only; the card over a pause returns to the pause",
       true,
       {{E::HelpKey, false, false, true},
        {E::PauseKey, false, false, false},
        {E::PauseKey, false, true, false},
        {E::HelpKey, false, true, true},
        {E::HostKey, false, true, false},
        {E::PauseKey, false, false, false}}},
      {"losing the focus pauses once the window has had it",
       true,
       {{E::FocusLost, true, false, false},
        {E::FocusGained, true, false, false},
        {E::FocusLost, true, true, false},
        {E::FocusGained, true, true, false},
        {E::PauseKey, false, false, false}}},
      {"with auto-pause off, losing the focus does nothing",
       false,
       {{E::FocusGained, true, false, false}, {E::FocusLost, true, false, false}}},
      {"F6 runs a frame while paused, and only then",
       true,
       {{E::StepKey, false, false, false},
        {E::PauseKey, false, true, false},
        {E::StepKey, true, true, false},
        {E::StepKey, true, true, false},
        {E::HelpKey, false, true, true},
        {E::StepKey, false, true, false}}},  // it closes the card, and only that
      {"a replay pauses at the end of its recording; F9 plays on",
       true,
       {{E::ReplayEnded, true, true, false},
        {E::OtherKey, false, true, false},
        {E::HostKey, true, true, false},  // seeking
        {E::PauseKey, false, false, false}}},
      {"closing the window frees the machine so that the game can end",
       true,
       {{E::PauseKey, false, true, false},
        {E::Quit, true, false, false},
        {E::HelpKey, false, false, true},
        {E::Quit, true, false, false}}},
  };
  for (const PauseCase& c : cases) {
    // A new state for each case, so that nothing carries over between them.
    PauseState s;
    s.AutoPause = c.AutoPause;
    int n = 0;
    for (const Step& step : c.Steps) {
      ++n;
      // This call also changes the state, so it has to come before the checks on the flags and run
      // once per step.
      EXPECT_EQ(PauseOnEvent(s, step.Event), step.Passes) << c.What << ", step " << n;
      EXPECT_EQ(s.Paused, step.Paused) << c.What << ", step " << n;
      EXPECT_EQ(s.HelpShown, step.HelpShown) << c.What << ", step " << n;
      EXPECT_EQ(Frozen(s), step.Paused || step.HelpShown) << c.What << ", step " << n;
    }
  }
}

// The key goes through the real translation first, so a change in the keyboard table shows up here
// too. F10 alone is a stroke for the game and becomes OtherKey; with Ctrl it is ReleaseMouse and
// becomes HostKey.
TEST(Pause, KeysAreTheEventsTheirPlaceInTheKeyboardTableMakesThem) {
  const struct {
    HostKey Key;
    KeyModifiers Mods;
    HostEvent Event;
  } cases[] = {
      {HostKey::F9, {}, E::PauseKey},
      {HostKey::F9, {.Shift = true}, E::PauseKey},
      {HostKey::Pause, {}, E::PauseKey},
      {HostKey::F1, {}, E::HelpKey},
      {HostKey::F11, {}, E::HostKey},
      {HostKey::F12, {.Alt = true}, E::HostKey},
      {HostKey::F10, {.Ctrl = true}, E::HostKey},
      {HostKey::F10, {}, E::OtherKey},  // the game's
      {HostKey::Escape, {}, E::EscKey},
      {HostKey::Escape, {.Alt = true}, E::EscKey},
      {HostKey::KeyS, {}, E::OtherKey},
      {HostKey::PageUp, {.Alt = true}, E::OtherKey},
      {HostKey::CapsLock, {}, E::OtherKey},  // nothing for the game, but it closes the card
  };
  for (const auto& c : cases) {
    KeyResult r = TranslateKeyDown(c.Key, 0, c.Mods);
    // Esc is passed as a separate flag because its action is Stroke, the same as for many other
    // keys, and the action alone couldn't set it apart.
    EXPECT_EQ(KeyEventOf(r.Action, c.Key == HostKey::Escape), c.Event) << static_cast<int>(c.Key);
  }
}

// HelpSeen outlasts the card: the second event closes it, and the flag has to stay set.
TEST(Pause, TheHelpCardIsSeenOnceShown) {
  PauseState s;
  EXPECT_FALSE(s.HelpSeen);
  PauseOnEvent(s, HostEvent::HelpKey);
  PauseOnEvent(s, HostEvent::OtherKey);
  EXPECT_TRUE(s.HelpSeen);
}

TEST(Pause, TheBannerTellsTheEndOfTheRecordingUntilThePauseEnds) {
  PauseState s;
  PauseOnEvent(s, HostEvent::ReplayEnded);
  EXPECT_TRUE(s.AtReplayEnd);
  // A single step leaves the game paused, so the mark of the recording's end stays too.
  PauseOnEvent(s, HostEvent::StepKey);
  EXPECT_TRUE(s.AtReplayEnd);
  PauseOnEvent(s, HostEvent::PauseKey);
  EXPECT_FALSE(s.AtReplayEnd);
  // Pauses again, now by the player's key, and the earlier end of the recording must not come back
  // with it.
  PauseOnEvent(s, HostEvent::PauseKey);
  EXPECT_FALSE(s.AtReplayEnd) << "a pause of the player's own";
  PauseOnEvent(s, HostEvent::ReplayEnded);
  // Esc is the other way out of the pause and has to clear the mark just as F9 does.
  PauseOnEvent(s, HostEvent::EscKey);
  EXPECT_FALSE(s.Paused);
  EXPECT_FALSE(s.AtReplayEnd);

  // The same band, with the other text.
  RgbPicture game;
  game.fill(Rgb(1, 2, 3));
  PauseState paused;
  paused.Paused = true;
  // Copied from the paused state, so the two differ in nothing but the mark, and any difference
  // between the pictures comes from the text.
  PauseState atEnd = paused;
  atEnd.AtReplayEnd = true;
  RgbPicture a = game;
  RgbPicture b = game;
  DrawPauseOverlay(paused, a);
  DrawPauseOverlay(atEnd, b);
  EXPECT_NE(a, b);
  for (size_t i = 0; i < a.size(); ++i) {
    // Dividing the index by the width gives the row: pixel 29440 is the first of row 92 and 34239
    // the last of row 106.
    const bool inBand = i / PictureWidth >= 92 && i / PictureWidth <= 106;
    ASSERT_EQ(a[i] != game[i], inBand) << i;
    ASSERT_EQ(b[i] != game[i], inBand) << i;
  }
}

TEST(PauseOverlay, TheBannerCoversABandAcrossTheMiddleAndNothingElse) {
  RgbPicture game;
  // Every pixel gets its own colour, as 64000 indices fit in the 16 bits spread over red and
  // green. Blue stays at 7, so the game's picture holds no white that could be taken for text.
  for (size_t i = 0; i < game.size(); ++i)
    game[i] = Rgb(static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 7);

  PauseState s;
  RgbPicture pic = game;
  DrawPauseOverlay(s, pic);
  EXPECT_EQ(pic, game) << "nothing over a running game";

  s.Paused = true;
  DrawPauseOverlay(s, pic);
  // -1 means that no changed row has been found yet.
  int firstRow = -1;
  int lastRow = -1;
  for (int y = 0; y < PictureHeight; ++y) {
    bool changed = false;
    for (int x = 0; x < PictureWidth; ++x)
      changed |= pic[static_cast<size_t>(y * PictureWidth + x)] !=
                 game[static_cast<size_t>(y * PictureWidth + x)];
    // Only the first and last changed rows are kept here; that no row or pixel between them was
    // skipped is checked further down.
    if (!changed) continue;
    if (firstRow < 0) firstRow = y;
    lastRow = y;
  }
  // A band of 15 rows about the middle, whole rows from edge to edge.
  EXPECT_EQ(firstRow, 92);
  EXPECT_EQ(lastRow, 106);
  for (int y = firstRow; y <= lastRow; ++y) {
    for (int x = 0; x < PictureWidth; ++x)
      ASSERT_NE(pic[static_cast<size_t>(y * PictureWidth + x)],
                game[static_cast<size_t>(y * PictureWidth + x)])
          << x << ", " << y;
  }
  // The text in white, centred: its ink spans the middle of the band.
  int inkLeft = PictureWidth;
  // Starts left of the picture, and the left edge starts right of it, so the first white pixel
  // sets both. If there is none, this stays at -1 and the check after the loop stops the test.
  int inkRight = -1;
  for (int y = firstRow; y <= lastRow; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      if (pic[static_cast<size_t>(y * PictureWidth + x)] != Rgb(255, 255, 255)) continue;
      inkLeft = std::min(inkLeft, x);
      inkRight = std::max(inkRight, x);
    }
  }
  ASSERT_GE(inkRight, 0);
  // Ink centred exactly has edges that add up to 319, for example 100 and 219. A difference of 2
  // in the sum allows the centre to be one pixel off.
  EXPECT_LE(std::abs((inkLeft + inkRight) - (PictureWidth - 1)), 2);
}

}  // namespace
