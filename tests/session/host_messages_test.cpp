// The host's message line and marks, as the player sees them over the
// presented picture: what a screenshot, a GIF or a failed file says, with
// the file's full path and the system's reason, for three seconds; the
// steady mark while a GIF or a recording is written; the first-minute hint
// of a new game; and never a pixel of them in the game's own screen.
#include "platform/session/host_messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/replay/replay.h"
#include "platform/session/host_session.h"
#include "support/fake_view.h"

namespace {

// Wait takes nanoseconds of the host's time, not frames.
constexpr uint64_t kSecond = 1000000000;
const std::string kDir = "/home/player/.local/share/kestrom";

SessionSetup Seeded() {
  SessionSetup setup;
  setup.Seed = 12345;
  return setup;
}

// Shift is what turns F12 from a screenshot into the start or stop of a GIF.
const KeyModifiers kShift{.Shift = true};

// The rows and columns where the presented picture differs from the game's screen.
struct Differences {
  int Count = 0;
  // The bounds start inside out, so the first differing pixel sets all four. With no difference
  // Bottom stays -1 and would pass any upper limit, which is why the tests check Overlaid or Count
  // beside it.
  int Top = PictureHeight;
  int Bottom = -1;
  int Left = PictureWidth;
  int Right = -1;
};

// Turns the game's screen into RGB with the machine's present colours and compares it with the
// presented picture pixel by pixel. What differs is what the host drew over it.
Differences Over(const fake::View& view) {
  RgbPicture game;
  ColourTable colours = view.Session->Machine().Colours();
  ScreenToRgb(view.Screen, colours, game);
  Differences d;
  for (int y = 0; y < PictureHeight; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      const size_t i = static_cast<size_t>(y * PictureWidth + x);
      if (game[i] == view.Picture[i]) continue;
      ++d.Count;
      d.Top = std::min(d.Top, y);
      d.Bottom = std::max(d.Bottom, y);
      d.Left = std::min(d.Left, x);
      d.Right = std::max(d.Right, x);
    }
  }
  return d;
}

// A session past the first-minute hint.
struct Started {
  // A new game starts with the hint on the message line, which would make the picture overlaid and
  // hide what a test looks for. Opening the map clears it, and the key is let go again so that the
  // map key is not held in the test itself. The checks are EXPECT because a constructor cannot use
  // ASSERT.
  explicit Started(const std::string& name, SessionSetup setup = Seeded())
      : host(name, std::move(setup)) {
    EXPECT_TRUE(host.RunTo(10));
    host.Key(HostKey::AltLeft);  // the map: the hint goes
    host.Session->KeyUp(HostKey::AltLeft);
    EXPECT_TRUE(host.RunTo(12));
  }
  fake::Host host;
};

TEST(HostMessages, AScreenshotIsSaidWithItsPathForThreeSecondsOverThePictureOnly) {
  Started s("messages-screenshot");
  fake::Host& host = s.host;
  EXPECT_EQ(host.Session->Message(), "");
  EXPECT_FALSE(host.Shown.Overlaid);
  host.Key(HostKey::F12);
  EXPECT_EQ(host.Session->Message(), "Screenshot " + kDir + "/kestrom-0001.png saved");
  ASSERT_TRUE(host.RunTo(20));
  EXPECT_TRUE(host.Shown.Overlaid);
  const Differences d = Over(host.Shown);
  EXPECT_GT(d.Count, 100);
  EXPECT_GE(d.Top, PictureHeight - 20) << "two lines along the bottom";
  EXPECT_TRUE(host.Shown.Screen == host.Session->Machine().DisplayMemory())
      << "the game's screen holds nothing of it";
  // Some eight frames, about 0.2 s, have passed since F12. Two seconds more make 2.2 s, still
  // inside the three; the next 1.1 s make 3.3 s, just past them.
  host.Wait(2 * kSecond);
  EXPECT_NE(host.Session->Message(), "");
  host.Wait(kSecond + kSecond / 10);
  EXPECT_EQ(host.Session->Message(), "");
  EXPECT_FALSE(host.Shown.Overlaid) << "gone after three seconds";
}

TEST(HostMessages, AGifIsSaidAtItsStartAndEndAndMarkedWhileItIsWritten) {
  Started s("messages-gif");
  fake::Host& host = s.host;
  host.Key(HostKey::F12, 0, false, kShift);
  EXPECT_EQ(host.Session->Message(), "Recording a GIF\u2026 (Shift+F12 stops)");
  // Longer than a message lasts, so whatever still lies over the picture is the mark alone and its
  // bounds can be measured.
  host.Wait(4 * kSecond);
  EXPECT_EQ(host.Session->Message(), "");
  ASSERT_TRUE(host.Shown.Overlaid) << "the mark stays";
  const Differences mark = Over(host.Shown);
  EXPECT_GT(mark.Count, 10);
  EXPECT_LE(mark.Bottom, 12) << "in the top right corner of the battle view";
  EXPECT_GE(mark.Left, 200);
  EXPECT_LE(mark.Right, 279);
  host.Key(HostKey::F12, 0, false, kShift);
  EXPECT_EQ(host.Session->Message(), "GIF " + kDir + "/kestrom-0001.gif saved (" +
                                         std::to_string(host.Shown.GifFrames) + " frames)");
  // Four seconds at about 36.4 frames a second come to some 146 frames, so 100 leaves room and
  // still shows that the GIF was fed all along.
  EXPECT_GT(host.Shown.GifFrames, 100);
  host.Wait(4 * kSecond);
  EXPECT_FALSE(host.Shown.Overlaid) << "no mark once the GIF is written";
}

TEST(HostMessages, AFileThatCannotBeWrittenIsSaidWithItsPathAndTheReason) {
  struct Case {
    const char* what;
    bool shift;
    // Lets the GIF start and fails it at a frame instead, so the error has to replace the message
    // that recording began.
    bool framesFail;
    std::string said;
  } cases[] = {
      {"screenshot", false, false,
       "Cannot write the screenshot " + kDir + "/kestrom-0001.png: Permission denied"},
      {"GIF", true, false, "Cannot write the GIF " + kDir + "/kestrom-0001.gif: Permission denied"},
      {"GIF frame", true, true,
       "Cannot write the GIF " + kDir + "/kestrom-0001.gif: No space left on device"},
  };
  for (const Case& c : cases) {
    Started s("messages-fail");
    fake::Host& host = s.host;
    if (!c.framesFail) host.Shown.FailsWith = "Permission denied";
    host.Shown.GifFramesFail = c.framesFail;
    host.Key(HostKey::F12, 0, false, KeyModifiers{.Shift = c.shift});
    // The frames run here give the third case a GIF frame to fail on; the other two have failed at
    // the key press.
    ASSERT_TRUE(host.RunTo(20));
    EXPECT_EQ(host.Session->Message(), c.said) << c.what;
    host.Wait(4 * kSecond);
    EXPECT_FALSE(host.Shown.Overlaid) << c.what << ": no mark for a GIF that is not written";
  }
}

TEST(HostMessages, ARecordingIsMarkedWhileWrittenAndItsFailureSaid) {
  // On Linux this device opens normally and refuses the data with "No space left on device". The
  // stream buffers, so the failure shows only at a flush. The stream and the recorder are declared
  // before the session, which holds a pointer to the recorder, and so outlive it.
  std::ofstream full("/dev/full");
  std::ostringstream err;
  Recorder recorder(full, "/dev/full", err);
  SessionSetup setup = Seeded();
  setup.Recording = &recorder;
  Started s("messages-recording", setup);
  fake::Host& host = s.host;
  EXPECT_TRUE(host.Shown.Overlaid) << "the mark";
  EXPECT_LE(Over(host.Shown).Bottom, 12);
  // Long enough for a flush to fail, and short enough that the message about it is still within
  // its three seconds.
  host.Wait(2 * kSecond);  // a flush a second
  ASSERT_TRUE(recorder.Failed()) << err.str();
  EXPECT_EQ(host.Session->Message(),
            "Cannot write the recording /dev/full: No space left on device");
  host.Wait(4 * kSecond);
  EXPECT_FALSE(host.Shown.Overlaid) << "no mark once the recording has failed";
}

TEST(HostMessages, WhilePausedTheLineGoesAfterItsTimeAndTheBannerStays) {
  Started s("messages-paused");
  fake::Host& host = s.host;
  host.Key(HostKey::F9);
  host.Key(HostKey::F12);
  // The banner and the message line are both over the picture here; only the line reaches the
  // lowest rows, so Bottom tells whether it is there.
  const Differences both = Over(host.Shown);
  EXPECT_GE(both.Bottom, PictureHeight - 5);
  // No frame runs during the pause, so the message has to expire by the host's clock and the
  // picture has to be presented again without it.
  host.Wait(4 * kSecond);
  EXPECT_EQ(host.Session->Message(), "");
  ASSERT_TRUE(host.Shown.Overlaid) << "the banner";
  EXPECT_LT(Over(host.Shown).Bottom, PictureHeight - 20) << "the line is gone from the picture";
}

// Each block starts a new game, since a hint once dismissed would leave nothing for the next cause
// to remove.
TEST(HostMessages, TheFleetHintShowsInANewGameUntilTheMapOrAMoveOrItsTime) {
  // The map opened.
  {
    fake::Host host("messages-hint-alt", Seeded());
    ASSERT_TRUE(host.RunTo(5));
    EXPECT_EQ(host.Session->Message(), FleetHintText);
    EXPECT_TRUE(host.Shown.Overlaid);
    host.Key(HostKey::AltRight);
    EXPECT_EQ(host.Session->Message(), "");
  }
  // The view moved: the cursor at the left edge scrolls it.
  {
    fake::Host host("messages-hint-move", Seeded());
    ASSERT_TRUE(host.RunTo(5));
    host.Session->PointerAt(0, 100);
    host.Wait(2 * kSecond);
    EXPECT_NE(host.Session->CurrentGame().view.ViewX, 0);
    EXPECT_EQ(host.Session->Message(), "");
  }
  // Its time passed.
  {
    fake::Host host("messages-hint-time", Seeded());
    ASSERT_TRUE(host.RunTo(5));
    // Stops two seconds short, so the few frames already run cannot carry it past the hint's time;
    // the three seconds after that end one second beyond it.
    host.Wait(HintShowNs - 2 * kSecond);
    EXPECT_EQ(host.Session->Message(), FleetHintText);
    host.Wait(3 * kSecond);
    EXPECT_EQ(host.Session->Message(), "");
  }
  // A note from the start comes first; the hint once the line is free.
  {
    SessionSetup setup = Seeded();
    setup.StartNote = "Cannot write the recording /nowhere/rec.txt: No such file or directory";
    fake::Host host("messages-hint-note", setup);
    ASSERT_TRUE(host.RunTo(5));
    EXPECT_EQ(host.Session->Message(), setup.StartNote);
    // The note holds the line for a message's time, and the hint is not lost meanwhile: it appears
    // as soon as the note has gone.
    host.Wait(MessageShowNs + kSecond);
    EXPECT_EQ(host.Session->Message(), FleetHintText);
  }
  // Never in a replay.
  {
    SessionSetup setup;
    Script script;
    std::string error;
    // The event at frame 600 keeps the replay running at frame 20, where the message is read;
    // after its last event the session would pause with a banner.
    ASSERT_TRUE(ParseScript("seed 5\n10 key s\n600 key f\n", script, error)) << error;
    setup.Replay = script;
    setup.Seed = 5;
    fake::Host host("messages-hint-replay", setup);
    ASSERT_TRUE(host.RunTo(20));
    EXPECT_EQ(host.Session->Message(), "");
    EXPECT_FALSE(host.Shown.Overlaid);
  }
}

TEST(HostMessages, LongLinesBreakAtTheirBlanksOrSlashesOrWithinAWordTooLongAlone) {
  struct Case {
    std::string line;
    // Counted in characters, not bytes: "x — y" fits 5 although the dash takes three bytes in
    // UTF-8. A blank at a break is dropped but a slash stays at the end of its line, so "Saved
    // /a/bb/" fills exactly 12. A word too long for a line starts on its own and is cut: twelve
    // letters at width 5 give 5, 5 and 2.
    size_t columns;
    std::vector<std::string> lines;
  } cases[] = {
      {"short", 10, {"short"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 6, {"one", "two", "three"}},
      {"Saved /a/bb/cc.png now", 12, {"Saved /a/bb/", "cc.png now"}},
      {"aaaa bbbbbbbbbbbb", 5, {"aaaa", "bbbbb", "bbbbb", "bb"}},
      {"x \u2014 y z", 5, {"x \u2014 y", "z"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrapLine(c.line, c.columns), c.lines) << c.line;
}

}  // namespace
