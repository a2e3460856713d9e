/*
 * Drives the Recorder with device states and key strokes and checks the text it writes, when that
 * text is flushed and what happens when writing fails. The first test closes the circle: queued
 * host input changes a live machine, the recorder notes the differences, ParseScript reads the
 * text back and a second machine replays it. The other tests hand the recorder made-up states, so
 * that the exact lines can be compared.
 */
#include "platform/replay/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/headless/headless.h"
#include "platform/replay/script.h"
#include "platform/session/host_input.h"

namespace {

// One frame of host input, as the desktop queues it.
struct HostFrame {
  int Dx = 0;
  int Dy = 0;
  int Buttons = -1;  // -1: no change
  // As with Buttons, -1 leaves the flags as they are, whereas 0 releases them all.
  int Flags = -1;
  std::vector<KeyStroke> Keys;
};

TEST(Recorder, ARecordingReplaysToTheSameDeviceStatesFrameByFrame) {
  const std::vector<HostFrame> frames = {
      {0, 0, -1, -1, {}},
      {31, 7, -1, -1, {}},    // an odd driver x: column 175
      {1, 0, -1, -1, {}},     // the same column
      {0, 0, 1, -1, {}},      // press left
      {-40, -9, -1, -1, {}},  // drag
      {0, 0, 0, -1, {{'s', 0x1F}}},
      {0, 0, 2, KeyFlagLeftShift, {}},
      {0, 0, 0, KeyFlagRightShift, {}},  // the other Shift: still held
      {0, 0, 4, KeyFlagAlt | KeyFlagCtrl, {{0xE0, 0x49}, {0xE0, 0x51}}},
      {900, 900, 0, 0, {{'#', 0x04}, {0x01, 0x1E}, {'a', 0x10}, {' ', 0x39}, {0x1B, 0x01}}},
  };

  HeadlessBackend liveHost(true);
  PC live(liveHost);
  // Both machines start from a reset mouse. A frame without changes writes nothing, so a
  // difference at the start would show in frame 1, where the recording has nothing to correct it.
  live.Mouse().Reset();
  std::ostringstream text;
  Recorder rec(text);
  rec.Seed(4711);
  InputQueue q;
  std::vector<DeviceState> liveStates;
  for (size_t i = 0; i < frames.size(); ++i) {
    const HostFrame& f = frames[i];
    q.Motion(f.Dx, f.Dy);
    if (f.Buttons >= 0) q.Buttons(static_cast<uint16_t>(f.Buttons));
    if (f.Flags >= 0) q.Flags(static_cast<uint8_t>(f.Flags));
    for (const KeyStroke& k : f.Keys)
      q.Key(k);
    // Taken before ApplyTo changes the machine: the recorder is given the states on both sides of
    // the frame and writes what differs.
    DeviceState before = DeviceState::Of(live);
    std::vector<KeyStroke> keys = q.ApplyTo(live);
    // Recorded frames count from 1, so frames[0] is frame 1 and its state is found again below as
    // liveStates[frame - 1].
    rec.Frame(static_cast<uint32_t>(i + 1), before, DeviceState::Of(live), keys);
    liveStates.push_back(DeviceState::Of(live));
  }
  // Screenshot and Finish add lines that begin with '#', which ParseScript has to pass over.
  rec.Screenshot("kestrom-0001.png", 7);
  rec.Finish(static_cast<uint32_t>(frames.size()));

  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript(text.str(), script, error)) << error << "\n" << text.str();
  ASSERT_TRUE(script.Seed);
  EXPECT_EQ(*script.Seed, 4711u);

  HeadlessBackend replayHost(true);
  PC replay(replayHost);
  replay.Mouse().Reset();
  size_t next = 0;
  for (uint32_t frame = 1; frame <= frames.size(); ++frame) {
    // One frame may have several events, and all are applied before the states are compared. The
    // index only moves forward, so the events must be in frame order: one with an earlier frame
    // number would hold up everything behind it.
    while (next < script.Events.size() && script.Events[next].Frame == frame)
      ApplyScriptEvent(replay, script.Events[next++]);
    DeviceState want = liveStates[frame - 1];
    DeviceState got = DeviceState::Of(replay);
    EXPECT_EQ(got.Column, want.Column) << "frame " << frame;
    EXPECT_EQ(got.Row, want.Row) << "frame " << frame;
    EXPECT_EQ(got.Buttons, want.Buttons) << "frame " << frame;
    // The two Shift bits count as one: frame 7 holds the left and frame 8 the right, and the
    // replay need only agree that a Shift is held.
    const uint8_t shift = KeyFlagLeftShift | KeyFlagRightShift;
    EXPECT_EQ((got.Flags & shift) != 0, (want.Flags & shift) != 0) << "frame " << frame;
    EXPECT_EQ(got.Flags & KeyFlagCtrl, want.Flags & KeyFlagCtrl) << "frame " << frame;
    EXPECT_EQ(got.Flags & KeyFlagAlt, want.Flags & KeyFlagAlt) << "frame " << frame;
  }
  // The keys arrive in the same order with the same pairs.
  while (!live.Keyboard().Empty() || !replay.Keyboard().Empty()) {
    // The loop runs while either queue has keys, so a lost or extra key fails here before Pop
    // meets an empty queue.
    ASSERT_FALSE(live.Keyboard().Empty());
    ASSERT_FALSE(replay.Keyboard().Empty());
    KeyStroke a = live.Keyboard().Pop();
    KeyStroke b = replay.Keyboard().Pop();
    EXPECT_EQ(a.Char, b.Char);
    EXPECT_EQ(a.Scan, b.Scan);
  }
  EXPECT_NE(text.str().find("# screenshot kestrom-0001.png shows frame 7\n"), std::string::npos);
  EXPECT_NE(text.str().find("# frames 10\n"), std::string::npos);
}

TEST(Recorder, AFrameWithoutChangesWritesNothing) {
  std::ostringstream text;
  Recorder rec(text);
  DeviceState s{100, 50, 1, KeyFlagAlt};
  rec.Frame(3, s, s, {});
  EXPECT_EQ(text.str(), "");
  DeviceState moved = s;
  moved.Column = 101;
  // Only the column differs, yet the line gives both coordinates: the position is absolute, not a
  // movement.
  rec.Frame(4, s, moved, {});
  EXPECT_EQ(text.str(), "4 mouse 101 50\n");
}

// A stream that remembers what had reached it at its last flush.
class FlushedText : public std::stringbuf {
 public:
  std::string AtLastFlush;

 protected:
  // The stream's flush ends up here. Keeping a copy of the text separates what was flushed from
  // what was merely written; returning 0 reports success, as -1 would put the stream in a failed
  // state.
  int sync() override {
    AtLastFlush = str();
    return 0;
  }
};

TEST(Recorder, FlushesAtLeastOnceASecondAndWhenAsked) {
  FlushedText file;
  std::ostream out(&file);
  Recorder rec(out);
  rec.Seed(9);
  DeviceState s{100, 50, 0, 0};
  // Makes every call a real change, with the frame number as the column, and keeps the new state
  // as the next call's starting point. Without a change there would be no line to flush.
  auto move = [&](uint32_t frame) {
    DeviceState moved = s;
    moved.Column = static_cast<int>(frame);
    rec.Frame(frame, s, moved, {});
    s = moved;
  };
  constexpr uint64_t ms = 1000000;
  struct Step {
    uint32_t frame;
    uint64_t nowMs;
    const char* flushedSoFar;
  };
  const Step steps[] = {
      {1, 5000, "seed 9\n1 mouse 1 50\n"},  // the first frame: the seed is safe at once
      {2, 5500, "seed 9\n1 mouse 1 50\n"},
      {3, 5999, "seed 9\n1 mouse 1 50\n"},
      {4, 6000, "seed 9\n1 mouse 1 50\n2 mouse 2 50\n3 mouse 3 50\n4 mouse 4 50\n"},
      {5, 6900, "seed 9\n1 mouse 1 50\n2 mouse 2 50\n3 mouse 3 50\n4 mouse 4 50\n"},
  };
  for (const Step& st : steps) {
    move(st.frame);
    rec.FlushIfDue(st.nowMs * ms);
    EXPECT_EQ(file.AtLastFlush, st.flushedSoFar) << "frame " << st.frame;
  }
  rec.Flush();  // a host key, focus loss
  EXPECT_EQ(file.AtLastFlush, file.str());
  move(6);
  rec.FlushIfDue(7000 * ms);  // a second after frame 4's flush, not after the asked one
  EXPECT_EQ(file.AtLastFlush, file.str());
}

TEST(Recorder, TheHashKeyIsWrittenByName) {
  std::ostringstream text;
  Recorder rec(text);
  DeviceState s{100, 50, 0, 0};
  // The states are equal, so both lines come from the keys alone.
  rec.Frame(6, s, s, {{'#', 0x04}, {'#', 0x2B}});
  EXPECT_EQ(text.str(), "6 key hash\n6 key 0x23:0x2B\n")
      << "'#' as itself would start a comment; one of another scan code is a raw pair";
}

}  // namespace

namespace {

TEST(Recorder, AFailedWriteIsSaidOnceWithTheFileAndTheReasonAndTheGamePlaysOn) {
  // A full disk: every write fails once the buffer goes to the file.
  std::ofstream full("/dev/full", std::ios::binary);
  // Opening the device succeeds; it is the writes that fail, which is why the error appears at the
  // flush.
  ASSERT_TRUE(full.is_open());
  std::ostringstream err;
  Recorder rec(full, "/dev/full", err);
  rec.Seed(4711);
  rec.Flush();
  EXPECT_TRUE(rec.Failed());
  EXPECT_EQ(err.str(),
            "kestrom: cannot write the recording /dev/full: No space left on device; playing on "
            "without it\n");
  // Recording goes on after the failure, through frames, a timed flush and the finish, to show
  // that none of these calls repeats the message.
  for (uint32_t frame = 1; frame <= 3; ++frame)
    rec.Frame(frame, DeviceState{}, DeviceState{.Column = static_cast<int>(frame)}, {});
  rec.FlushIfDue(0);
  rec.Finish(3);
  const std::string said = err.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

  // A file that takes every write says nothing.
  std::ostringstream fine;
  std::ostringstream quiet;
  Recorder good(fine, "rec.txt", quiet);
  good.Seed(1);
  good.Finish(0);
  EXPECT_FALSE(good.Failed());
  EXPECT_EQ(quiet.str(), "");
}

}  // namespace
