/*
 * Checks how a recorded script is played back: where it ends, which events reach the PC, where a
 * seek lands and how a frame reads as a time. The last frame is worked out from the events and the
 * closing note, and playing, Holds and Target keep to that bound. Play goes on from where it
 * stopped, and Rewind puts it back to the beginning.
 */
#include "platform/replay/replay.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

Replay ReplayOf(const std::string& text) {
  Script s;
  std::string error;
  // EXPECT, as gtest's ASSERT macros return without a value and so fit void functions alone.
  EXPECT_TRUE(ParseScript(text, s, error)) << error;
  return Replay(std::move(s));
}

TEST(Replay, TheLastRecordedFrameLeavesTheSessionsClosingEscToTheWatcher) {
  struct Case {
    const char* what;
    const char* text;
    uint32_t last;
  } cases[] = {
      {"the last event", "seed 1\n5 key s\n90 mouse 3 4\n", 90},
      {"a session that ran on after its last event", "20 key s\n# frames 300\n", 300},
      {"the note, and an event past it", "20 key s\n# frames 10\n30 key f\n", 30},
      {"the Esc that ended the session", "20 key s\n300 key esc\n# frames 300\n", 299},
      {"an Esc without the note", "20 key s\n300 key esc\n", 299},
      {"events of the Esc's frame", "20 key s\n300 mouse 5 5\n300 key esc\n", 299},
      {"an Esc that is not the last event", "20 key esc\n21 mouse 1 1\n", 21},
      {"a seed alone", "seed 4\n", 0},
      {"an Esc in frame 1", "1 key esc\n", 0},
  };
  for (const Case& c : cases) {
    // In these cases the end is the later of the last event and the note, or the frame before a
    // closing Esc: an Esc at 300 leaves 299. Frames count from 1, so an end of 0 means nothing to
    // play.
    const Replay r = ReplayOf(c.text);
    EXPECT_EQ(r.LastFrame(), c.last) << c.what;
    EXPECT_EQ(r.Active(), c.last > 0) << c.what;
    EXPECT_FALSE(r.Holds(0)) << c.what;
    EXPECT_EQ(r.Holds(c.last), c.last > 0) << c.what;
    EXPECT_FALSE(r.Holds(c.last + 1)) << c.what;
  }
}

TEST(Replay, PlaysTheRecordingUpToItsLastFrameOnly) {
  Replay r = ReplayOf("10 key s\n10 mouse 7 8\n20 key f\n300 mouse 100 100\n300 key esc\n");
  HeadlessBackend host(true);
  PC pc(host);
  EXPECT_TRUE(r.Play(pc, 9).empty());
  const std::vector<KeyStroke> keys = r.Play(pc, 15);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Char, 's');
  EXPECT_EQ(pc.Mouse().X, 14);
  EXPECT_EQ(r.Played().size(), 2u);
  r.Play(pc, 1000);  // past the last recorded frame: neither the mouse nor the Esc of 300
  EXPECT_EQ(r.Played().size(), 3u);
  EXPECT_EQ(pc.Mouse().X, 14);
  // Both keys are still waiting: Play reports the keys it typed but leaves them in the buffer for
  // the game.
  EXPECT_EQ(pc.Keyboard().Count(), 2);
  // From the start again, as for a run again.
  r.Rewind();
  EXPECT_TRUE(r.Played().empty());
  EXPECT_EQ(r.Play(pc, 10).size(), 1u);
}

TEST(Replay, ASeekGoesTenSecondsOrAMinuteOrToAnEndWithinTheRecording) {
  const Replay r = ReplayOf("# frames 5000\n");
  struct Case {
    Seek seek;
    uint32_t from;
    uint32_t to;
  } cases[] = {
      {Seek::Forward, 100, 464},
      {Seek::Back, 1000, 636},
      {Seek::Back, 364, 1},
      {Seek::Back, 200, 1},
      {Seek::Forward, 4800, 5000},
      {Seek::ForwardMinute, 100, 2284},
      {Seek::BackMinute, 3000, 816},
      {Seek::BackMinute, 2184, 1},
      {Seek::ForwardMinute, 3000, 5000},
      {Seek::Start, 4000, 1},
      {Seek::End, 7, 5000},
      {Seek::Forward, 0, 364},
      {Seek::Back, 0, 1},
  };
  // Targets are held within 1 to 5000. The frame is unsigned, so 200 - 364 has to be caught before
  // it wraps to a huge number.
  for (const Case& c : cases)
    EXPECT_EQ(r.Target(c.seek, c.from), c.to) << static_cast<int>(c.seek) << " from " << c.from;
  EXPECT_EQ(SeekStepFrames * 2, 728u);  // ten seconds at 36.4 frames a second
  EXPECT_EQ(SeekMinuteFrames, 6 * SeekStepFrames);
}

TEST(Replay, TheTimeOfAFrameIsAtTheGamesThirtySixPointFourFramesASecond) {
  struct Case {
    uint32_t frame;
    const char* text;
  } cases[] = {
      {0, "0:00"},    {36, "0:00"},   {37, "0:01"},      {364, "0:09"},       {365, "0:10"},
      {2184, "0:59"}, {2185, "1:00"}, {131086, "59:59"}, {131087, "1:00:00"}, {4000000, "30:30:50"},
  };
  // Frame 364 reads 0:09 and not 0:10: the times fit two frames a timer tick, 2 * 1193182 / 65536
  // or about 36.413 a second, at which 364 frames last 9.996 s.
  for (const Case& c : cases)
    EXPECT_EQ(FrameTimeText(c.frame), c.text) << c.frame;
}

}  // namespace
