// F2 in a game being played: back ten to fifteen seconds, to a keyframe, and
// paused there; played on from there, the recording holds the input of the
// battle as played, not of the branch given up, and replays headless to it.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/files/state_json.h"
#include "platform/replay/recorder.h"
#include "platform/session/host_session.h"
#include "support/fake_view.h"
#include "support/fixture.h"
#include "support/session.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> EventLines(const std::string& text) {
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript(text, s, error)) << error;
  std::vector<std::string> lines;
  for (const ScriptEvent& e : s.Events)
    lines.push_back(FormatScriptEvent(e));
  return lines;
}

TEST(GoBack, F2GoesBackToAKeyframeAndTheRecordingHoldsTheBattleAsPlayed) {
  std::ostringstream file;
  Recorder recorder(file);
  recorder.Seed(777);
  SessionSetup setup;
  setup.Seed = 777;
  setup.Recording = &recorder;
  fake::Host host("go-back", setup);
  ASSERT_TRUE(host.RunTo(100));
  host.Key(HostKey::KeyS, U's');
  ASSERT_TRUE(host.RunTo(700));
  host.Key(HostKey::KeyF, U'f');  // in the branch given up
  ASSERT_TRUE(host.RunTo(750));
  const uint32_t before = host.Frame();

  host.Key(HostKey::F2);
  EXPECT_TRUE(host.Session->Frozen()) << "paused where it went back to";
  const uint32_t back = host.Frame();
  EXPECT_GE(before - back, SeekStepFrames);
  EXPECT_LT(before - back, SeekStepFrames + Keyframes::Every);
  EXPECT_EQ(host.Session->ShownFrame(), back);
  const Page atBack = host.Shown.Screen;
  EXPECT_TRUE(host.Shown.Overlaid) << "with the pause banner";
  EXPECT_EQ(host.Session->KeyframesHeld().Frames().back(), back) << "the branch's keyframes go";

  host.Key(HostKey::F9);  // on from there
  ASSERT_TRUE(host.RunTo(back + 30));
  host.Key(HostKey::KeyF, U'f');
  const uint32_t f = host.Frame() + 1;
  ASSERT_TRUE(host.RunTo(back + 100));
  host.Key(HostKey::F9);
  const uint32_t end = host.Frame();
  std::ostringstream state;
  WriteStateJson(host.Session->CurrentGame(), end, state);
  const Page atEnd = host.Shown.Screen;
  host.Key(HostKey::Escape);
  host.Wait(1000000000);
  ASSERT_TRUE(host.Session->Ended());
  host.Session->FinishRecording();

  EXPECT_EQ(EventLines(file.str()),
            (std::vector<std::string>{"101 key s", std::to_string(f) + " key f",
                                      std::to_string(end + 1) + " key esc"}))
      << file.str();
  // The fleets every five seconds of the battle as played, for a replay's
  // timeline: none of the branch given up.
  Script made;
  std::string error;
  ASSERT_TRUE(ParseScript(file.str(), made, error)) << error;
  std::vector<uint32_t> noted;
  for (const FleetNote& n : made.Fleets)
    noted.push_back(n.Frame);
  std::vector<uint32_t> expected;
  for (uint32_t k = Keyframes::Every; k <= end; k += Keyframes::Every)
    expected.push_back(k);
  EXPECT_EQ(noted, expected);
  const fs::path recording = host.Dir / "played.txt";
  fixture::WriteText(recording, file.str());
  const int last = static_cast<int>(end);
  const session::Played straight = session::Play("go-back-straight", recording, last + 1, {last},
                                                 {static_cast<int>(back), last});
  EXPECT_TRUE(atBack == straight.Dump(static_cast<int>(back)));
  EXPECT_TRUE(atEnd == straight.Dump(last));
  EXPECT_EQ(Json::parse(state.str()), straight.State(last));
}

// After taking command of a replay, F2 never goes back into the recording's
// frames; while a replay is watched F2 does nothing.
TEST(GoBack, NeverBeforeTheGameBecameThePlayers) {
  SessionSetup setup;
  setup.Replay.emplace();
  std::string error;
  ASSERT_TRUE(ParseScript("seed 9\n10 key s\n400 key f\n", *setup.Replay, error)) << error;
  setup.Seed = 9;
  fake::Host host("go-back-replay", setup);
  ASSERT_TRUE(host.RunTo(300));
  host.Key(HostKey::F2);
  EXPECT_FALSE(host.Session->Frozen());
  EXPECT_GE(host.Frame(), 300u) << "watching: nothing";
  ASSERT_TRUE(host.RunTo(400));
  ASSERT_TRUE(host.Session->Pause().AtReplayEnd);
  host.Key(HostKey::F9);  // command taken
  const uint32_t from = host.Frame();
  ASSERT_TRUE(host.RunTo(from + 200));
  host.Key(HostKey::F2);
  EXPECT_FALSE(host.Session->Frozen()) << "no keyframe of the player's ten seconds back";
  ASSERT_TRUE(host.RunTo(1000));
  host.Key(HostKey::F2);
  EXPECT_TRUE(host.Session->Frozen());
  EXPECT_EQ(host.Frame(), 3 * Keyframes::Every) << "the first keyframe of the player's game";
  EXPECT_FALSE(host.Session->Watch().Watching());
}

}  // namespace
