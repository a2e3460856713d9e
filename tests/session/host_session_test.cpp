// The host session with a fake backend: what every backend's player sees of
// pausing, one frame, the speed, the clicks, the focus, held keys, replays
// with seeking and handing over, recording, screenshots and GIFs; and that
// a session shows the screens of a straight headless run, byte for byte.
#include "platform/session/host_session.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/replay/replay.h"
#include "support/fake_view.h"
#include "support/fixture.h"
#include "support/session.h"

namespace fs = std::filesystem;

namespace {

// The README's battle, with orders on to frame 1200.
std::string Battle() {
  // The first added line follows the file's text directly, so the file has to end with a newline.
  // The last event, at frame 1200, is the recording's end, and the landings in the seek test are
  // worked out from it.
  return fixture::ReadText(fs::path(KESTROM_TEST_DIR) / ".." / "docs" / "battle.txt") +
         "900 key s\n1000 mouse 40 60\n1010 press right\n1012 release right\n"
         "1200 mouse 140 100\n";
}

// Reports a script that does not parse with EXPECT, because ASSERT cannot be used in a function
// that returns a value; the caller then goes on with whatever was read.
Script Parsed(const std::string& text) {
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript(text, s, error)) << error;
  return s;
}

SessionSetup Replaying(const std::string& text) {
  SessionSetup setup;
  setup.Replay = Parsed(text);
  // The session takes its seed from the setup, so it is copied from the script; with another seed
  // the same input would play a different battle.
  setup.Seed = setup.Replay->Seed;
  return setup;
}

// A battle played by nobody: the seed alone.
SessionSetup Seeded() {
  SessionSetup setup;
  setup.Seed = 12345;
  return setup;
}

// In nanoseconds, as Wait counts the host's time.
constexpr uint64_t kSecond = 1000000000;

TEST(HostSession, LiveFramesAndSeeksAheadAndBackShowTheScreensOfAStraightRun) {
  fake::Host host("session-seeks", Replaying(Battle()));
  const fs::path script = host.Dir / "battle.txt";
  fixture::WriteText(script, Battle());
  // The straight run goes one frame past the last event and keeps the screen of frame 200 and of
  // each landing below; a landing added to the table needs its frame in this list too.
  const session::Played straight =
      session::Play("session-seeks-straight", script, 1201, {}, {200, 564, 1, 1200, 836});

  ASSERT_TRUE(host.RunTo(200));
  EXPECT_EQ(host.Session->ShownFrame(), 200u);
  EXPECT_TRUE(host.Shown.Screen == straight.Dump(200)) << "live, frame 200";

  struct Case {
    HostKey key;
    // An arrow moves 364 frames, ten seconds at normal pace: 200 + 364 = 564, back to 200, and
    // 1200 - 364 = 836. Home lands on frame 1 and End on the last event.
    uint32_t landing;
    // The total so far, not the count for this seek. It stays at 1 after the first step back,
    // because the later seeks find keyframes and need no new run.
    int runsAgain;
  } seeks[] = {
      {HostKey::ArrowRight, 564, 0},  // ahead on the running PC
      {HostKey::ArrowLeft, 200, 1},   // back: the program again on a new PC
      // From then on through the keyframes that run took.
      {HostKey::Home, 1, 1},
      {HostKey::End, 1200, 1},
      {HostKey::ArrowLeft, 836, 1},  // while paused at the recording's end
  };
  for (const Case& c : seeks) {
    // The counter runs on through all the seeks, so each one is judged by how far it rises;
    // showing the frames passed on the way would raise it by hundreds.
    const int shownBefore = host.Shown.Shown;
    host.Key(c.key);
    host.Land();
    EXPECT_EQ(host.Session->ShownFrame(), c.landing);
    EXPECT_EQ(host.Session->RunsAgain(), c.runsAgain) << "to frame " << c.landing;
    // Only the landing is shown; again with the banner over it, when it pauses.
    EXPECT_GE(host.Shown.Shown, shownBefore + 1) << "to frame " << c.landing;
    EXPECT_LE(host.Shown.Shown, shownBefore + 2) << "to frame " << c.landing;
    // First the view against the machine's own memory, then against the straight run, so a failure
    // tells a stale picture from a battle that went another way.
    EXPECT_TRUE(host.Shown.Screen == host.Session->Machine().DisplayMemory());
    EXPECT_TRUE(host.Shown.Screen == straight.Dump(static_cast<int>(c.landing)))
        << "to frame " << c.landing;
    if (c.landing == 1200) {
      EXPECT_TRUE(host.Session->Pause().AtReplayEnd);
    }
  }
  EXPECT_TRUE(host.Session->Frozen()) << "a seek keeps the pause";
  EXPECT_FALSE(host.Session->Pause().AtReplayEnd) << "away from the end";

  // The watcher's Esc resumes and ends the game in the next frame; the
  // player's directory holds the files of one run.
  host.Key(HostKey::Escape);
  host.Wait(kSecond);
  ASSERT_TRUE(host.Session->Ended());
  EXPECT_EQ(host.Session->ExitCode(), 0);
  for (const char* file : {"kestrom.log", "errors.log"})
    EXPECT_EQ(fixture::ReadText(host.Dir / file), fixture::ReadText(straight.Dir / file)) << file;
}

TEST(HostSession, PausedNothingRunsAndF6RunsExactlyOneFrameAtEachPressOrRepeat) {
  fake::Host host("session-pause", Seeded());
  ASSERT_TRUE(host.RunTo(50));
  host.Key(HostKey::AltLeft);  // the map: the first-minute hint goes, and nothing else shows
  host.Session->KeyUp(HostKey::AltLeft);
  host.Key(HostKey::F9);
  ASSERT_TRUE(host.Session->Frozen());
  EXPECT_TRUE(host.Shown.Overlaid) << "the banner over the picture";
  EXPECT_NE(host.Shown.Titles.back().find("paused"), std::string::npos) << host.Shown.Titles.back();
  // An empty time means no wake-up is asked for; while running, the session would name the moment
  // of its next frame.
  EXPECT_FALSE(host.Session->WakeAt()) << "paused, the host sleeps until an event";
  const uint32_t at = host.Frame();
  host.Wait(5 * kSecond);
  EXPECT_EQ(host.Frame(), at);

  host.Key(HostKey::F6);
  // A second would hold about 36 frames, so a count of exactly one shows that F6 did not let the
  // game run on.
  host.Wait(kSecond);
  EXPECT_EQ(host.Frame(), at + 1);
  host.Key(HostKey::F6, 0, true);  // held: a frame at each repeat
  host.Wait(kSecond);
  EXPECT_EQ(host.Frame(), at + 2);
  EXPECT_TRUE(host.Shown.Overlaid) << "the frame shown with the banner over it";
  EXPECT_TRUE(host.Session->Frozen());

  // F6 acts on repeats but F9 must not, or holding it would flip the pause back and forth.
  host.Key(HostKey::F9, 0, true);  // held from before: no toggle
  EXPECT_TRUE(host.Session->Frozen());
  host.Key(HostKey::F9);
  EXPECT_FALSE(host.Session->Frozen());
  host.Wait(kSecond);
  // About 36 frames are due in the second; 30 leaves a margin while ruling out a few single steps.
  EXPECT_GT(host.Frame(), at + 30);
  EXPECT_FALSE(host.Shown.Overlaid);
  EXPECT_EQ(host.Shown.Titles.back().find("paused"), std::string::npos) << host.Shown.Titles.back();
}

// The pace stops at both ends: four presses of F8 give ×8, not ×16, and three of F7 give ×¼, not
// ×⅛.
TEST(HostSession, F7AndF8HalveAndDoubleThePaceFromAQuarterToEightTimes) {
  struct Case {
    std::vector<HostKey> keys;
    const char* speed;
    int framesIn10s;  // 36.4 frames a second at x1
  } cases[] = {
      {{}, "\u00d71", 364},
      {{HostKey::F8}, "\u00d72", 728},
      {{HostKey::F8, HostKey::F8, HostKey::F8, HostKey::F8}, "\u00d78", 2913},
      {{HostKey::F7}, "\u00d7\u00bd", 182},
      {{HostKey::F7, HostKey::F7, HostKey::F7}, "\u00d7\u00bc", 91},
  };
  for (const Case& c : cases) {
    fake::Host host("session-speed", Seeded());
    ASSERT_TRUE(host.RunTo(20));
    for (HostKey k : c.keys)
      host.Key(k);
    // Repeats the last key, or F8 when there was none, so in the first case an accepted repeat
    // would show as ×2 in place of ×1. It comes before the frames are counted, so the pace is
    // measured after it.
    host.Key(c.keys.empty() ? HostKey::F8 : c.keys.back(), 0, true);  // a repeat changes nothing
    const uint32_t from = host.Frame();
    host.Wait(10 * kSecond);
    // The frames due are 364 times the speed, so ×2 gives 728 and ×¼ gives 91; the 3 allows for
    // frames that fall on the edges of the ten seconds.
    EXPECT_NEAR(static_cast<int>(host.Frame() - from), c.framesIn10s, 3) << c.speed;
    EXPECT_EQ(host.Session->Speed(), c.keys.empty() ? PcSpeed{} : host.Session->Speed());
    EXPECT_EQ(SpeedText(host.Session->Speed()), c.speed);
    // The title names the speed only when it is not ×1, as with no key pressed.
    const bool titled = host.Session->Title().find(c.speed) != std::string::npos;
    EXPECT_EQ(titled, !c.keys.empty()) << host.Session->Title();
  }
}

TEST(HostSession, TheClickThatCapturesTheMouseOrClosesTheCardDoesNothingElse) {
  struct Case {
    const char* what;
    bool refuses;   // the host gives no capture
    bool helpCard;  // the card shows at the click
    bool reaches;   // the first click reaches the game
  } cases[] = {
      {"a click that captures", false, false, false},
      {"a click that closes the card", false, true, false},
      {"no capture to be had", true, false, true},
  };
  for (const Case& c : cases) {
    fake::Host host("session-clicks", Seeded());
    host.Shown.Refuses = c.refuses;
    ASSERT_TRUE(host.RunTo(20));
    if (c.helpCard) {
      // With the mouse already captured, only the card can swallow the click, so this case does
      // not pass merely because the click was used for capturing.
      host.Session->CaptureChanged(true);
      host.Key(HostKey::F1);
      ASSERT_TRUE(host.Session->Pause().HelpShown);
    }
    host.Session->ButtonDown(1);
    // Gives the game two frames in which a click let through by mistake would show in its mouse
    // state.
    host.RunTo(host.Frame() + 2);
    EXPECT_EQ(host.Session->Machine().Mouse().Buttons, c.reaches ? 1 : 0) << c.what;
    EXPECT_FALSE(host.Session->Pause().HelpShown) << c.what;
    // The release belongs to a click the game may never have seen, and it must leave no button
    // down either way.
    host.Session->ButtonUp(1);
    host.RunTo(host.Frame() + 2);
    EXPECT_EQ(host.Session->Machine().Mouse().Buttons, 0) << c.what;
    // Where the host refuses capture the mouse stays uncaptured, yet its clicks reach the game;
    // waiting for a capture would lock the player out.
    EXPECT_EQ(host.Session->Captured(), !c.refuses) << c.what;
    // The next click is the game's.
    host.Session->ButtonDown(2);
    host.RunTo(host.Frame() + 2);
    EXPECT_EQ(host.Session->Machine().Mouse().Buttons, 2) << c.what;
  }
}

TEST(HostSession, LosingTheFocusLetsGoOfKeysAndButtonsAndPausesUnlessTurnedOff) {
  for (bool autoPause : {true, false}) {
    SessionSetup setup = Seeded();
    setup.AutoPause = autoPause;
    fake::Host host("session-focus", setup);
    // Gaining the focus captures the mouse, so the button press below goes to the game instead of
    // being spent on capturing.
    host.Session->FocusGained();
    EXPECT_TRUE(host.Session->Captured()) << "the mouse is the game's from the start";
    ASSERT_TRUE(host.RunTo(20));
    // Neither Shift nor the button is let go in this test: the releases have to come from the loss
    // of focus, as the host may never report them once another window has the keyboard.
    host.Key(HostKey::ShiftLeft);
    host.Session->ButtonDown(1);
    host.RunTo(host.Frame() + 2);
    PC& pc = host.Session->Machine();
    EXPECT_EQ(pc.KeyFlags() & KeyFlagLeftShift, KeyFlagLeftShift);
    EXPECT_EQ(pc.Mouse().Buttons, 1);

    host.Session->FocusLost();
    EXPECT_EQ(host.Session->Frozen(), autoPause);
    EXPECT_FALSE(host.Session->Captured());
    // The pause stops the machine, so it is resumed to run the frames after which the keys and
    // buttons are read.
    if (autoPause) host.Key(HostKey::F9);
    host.RunTo(host.Frame() + 2);
    EXPECT_EQ(pc.KeyFlags() & HostFlagBits, 0) << "Shift let go elsewhere";
    EXPECT_EQ(pc.Mouse().Buttons, 0);
  }
}

TEST(HostSession, AReplayKeepsThePlayerOutUntilItsEndThenPausesAndHandsOver) {
  fake::Host host("session-handover", Replaying("seed 5\n10 key s\n40 mouse 100 100\n60 key f\n"));
  ASSERT_TRUE(host.RunTo(30));
  host.Session->PointerAt(20, 20);  // not the player's yet
  host.Session->ButtonDown(1);
  ASSERT_TRUE(host.RunTo(45));
  PC& pc = host.Session->Machine();
  // The script's 100 reads as 200 here because the machine's horizontal mouse position counts
  // twice the script's columns. The player's pointer at 20 would show as 20, so 200 also proves
  // that it was kept out.
  EXPECT_EQ(pc.Mouse().X, 200) << "where the recording put it";
  EXPECT_EQ(pc.Mouse().Buttons, 0);

  // The last event is at frame 60, so the run stops there and frame 61 cannot be reached until the
  // player resumes.
  EXPECT_FALSE(host.RunTo(61)) << "the replay pauses at its last frame";
  EXPECT_EQ(host.Frame(), 60u);
  EXPECT_TRUE(host.Session->Pause().AtReplayEnd);
  EXPECT_NE(host.Session->Title().find("frame 60"), std::string::npos) << host.Session->Title();
  // At the replay's end F9 does more than resume: watching stops, and from here the pointer and
  // keys are the player's.
  host.Key(HostKey::F9);
  ASSERT_TRUE(host.RunTo(62));
  EXPECT_FALSE(host.Session->Watch().Watching());
  host.Session->PointerAt(300, 150);
  ASSERT_TRUE(host.RunTo(64));
  EXPECT_EQ(pc.Mouse().X, 300) << "the player's mouse from the hand-over";
}

TEST(HostSession, ARecordingMadeDuringAReplayHoldsTheReplayedInputThenThePlayers) {
  std::ostringstream file;
  Recorder recorder(file);
  // Set before the session runs, with the replay's own seed, so that the recording plays the same
  // battle.
  recorder.Seed(5);
  SessionSetup setup = Replaying("seed 5\n10 key s\n40 mouse 100 100\n60 key f\n");
  setup.Recording = &recorder;
  fake::Host host("session-record", setup);
  // The step of 364 frames is longer than this replay, so it stops at the last event, frame 60.
  // The events passed on the way must still be recorded at their own frames, 10, 40 and 60.
  host.Key(HostKey::ArrowRight);  // a seek ahead, to the end: the replayed input all the same
  host.Land();
  host.Key(HostKey::F9);
  ASSERT_TRUE(host.RunTo(70));
  host.Key(HostKey::KeyG, U'g');
  // Input given after a frame has run is taken by the next one, so it is recorded under the
  // present frame plus one; the same holds for Esc below.
  const uint32_t g = host.Frame() + 1;
  ASSERT_TRUE(host.RunTo(75));
  host.Key(HostKey::Escape);
  const uint32_t esc = host.Frame() + 1;
  host.Wait(kSecond);
  ASSERT_TRUE(host.Session->Ended());
  // Has to come before the text is read, since the number of frames run is known only when the
  // game has ended; it equals the frame that took Esc.
  host.Session->FinishRecording();

  const Script made = Parsed(file.str());
  EXPECT_EQ(made.Seed, 5u);
  std::vector<std::string> lines;
  for (const ScriptEvent& e : made.Events)
    lines.push_back(FormatScriptEvent(e));
  ASSERT_EQ(lines.size(), 5u) << file.str();
  EXPECT_EQ(lines[0], "10 key s");
  EXPECT_EQ(lines[1], "40 mouse 100 100");
  EXPECT_EQ(lines[2], "60 key f");
  EXPECT_EQ(lines[3], std::to_string(g) + " key g");
  EXPECT_EQ(lines[4], std::to_string(esc) + " key esc");
  EXPECT_EQ(made.FramesRun, esc);
}

TEST(HostSession, ScreenshotsAndGifsTakeTheNextFreeNameAndAHostWithoutGifsGetsAScreenshot) {
  struct Case {
    // Either one being false is enough to fall back to a screenshot, so the last two cases expect
    // the same files.
    bool said;   // the host says it makes GIFs
    bool makes;  // its view makes them
  } cases[] = {{true, true}, {false, true}, {true, false}};
  for (const Case& c : cases) {
    SessionSetup setup = Seeded();
    setup.MakesGifs = c.said;
    fake::Host host("session-files", setup);
    host.Shown.MakesGifs = c.makes;
    // The first number is taken for both kinds, so both go on at 0002; each extension is numbered
    // by itself.
    host.Shown.Existing = {"kestrom-0001.png", "kestrom-0001.gif"};
    ASSERT_TRUE(host.RunTo(20));
    host.Key(HostKey::F12);
    host.Key(HostKey::F12, 0, true);  // held: one file
    host.Key(HostKey::F12, 0, false, KeyModifiers{.Shift = true});
    ASSERT_TRUE(host.RunTo(30));
    host.Key(HostKey::F12, 0, false, KeyModifiers{.Shift = true});
    // With GIFs, the first Shift+F12 starts the file and the second stops it, one stop in all.
    // Without them each of the two is a screenshot of its own, so with the plain F12 there are
    // three, 0002 to 0004; the held repeat adds none.
    if (c.said && c.makes) {
      EXPECT_EQ(host.Shown.Pngs, std::vector<std::string>{"kestrom-0002.png"});
      EXPECT_EQ(host.Shown.Gifs, std::vector<std::string>{"kestrom-0002.gif"});
      EXPECT_GE(host.Shown.GifFrames, 10);
      EXPECT_EQ(host.Shown.GifStops, 1);
    } else {
      EXPECT_EQ(host.Shown.Pngs, (std::vector<std::string>{"kestrom-0002.png", "kestrom-0003.png",
                                                           "kestrom-0004.png"}))
          << c.said << c.makes;
      EXPECT_TRUE(host.Shown.Gifs.empty());
    }
  }
}

TEST(HostSession, ClosingTheWindowEndsTheGameAsEscDoesEvenWhilePaused) {
  fake::Host host("session-quit", Seeded());
  ASSERT_TRUE(host.RunTo(20));
  host.Key(HostKey::F9);
  host.Session->Quit();
  // Quitting has to lift the pause first, because the game ends by running on, and a frozen
  // machine would never get there.
  EXPECT_FALSE(host.Session->Frozen());
  host.Wait(kSecond);
  EXPECT_TRUE(host.Session->Ended());
  EXPECT_EQ(host.Session->ExitCode(), 0);
  // Empty again, this time because the game is over and no further frame is due.
  EXPECT_FALSE(host.Session->WakeAt());
  EXPECT_FALSE(host.Shown.Open) << "text mode closes the picture";
}

}  // namespace
