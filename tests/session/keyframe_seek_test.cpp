// Seeking through keyframes in a replay: every landing, back or ahead, near
// a keyframe or between two, shows the screen and holds the state of a
// straight headless run to that frame, byte for byte; and after the first
// seek back the recording is never run again from its start.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/files/state_json.h"
#include "platform/replay/replay.h"
#include "platform/session/host_session.h"
#include "support/fake_view.h"
#include "support/fixture.h"
#include "support/session.h"

namespace fs = std::filesystem;

namespace {

// The README's battle, with ships and orders on to frame 1500.
std::string Battle() {
  return fixture::ReadText(fs::path(KESTROM_TEST_DIR) / ".." / "docs" / "battle.txt") +
         "400 key s\n401 key f\n900 key s\n1000 mouse 40 60\n1010 press right\n"
         "1012 release right\n1200 mouse 140 100\n1300 key f\n1500 mouse 100 100\n";
}

SessionSetup Replaying(const std::string& text) {
  SessionSetup setup;
  setup.Replay.emplace();
  std::string error;
  EXPECT_TRUE(ParseScript(text, *setup.Replay, error)) << error;
  setup.Seed = setup.Replay->Seed;
  return setup;
}

Json StateOf(const HostSession& s, uint32_t frame) {
  std::ostringstream out;
  WriteStateJson(s.CurrentGame(), frame, out);
  return Json::parse(out.str());
}

TEST(KeyframeSeek, EveryLandingIsTheStraightRunsScreenAndState) {
  fake::Host host("keyframe-seeks", Replaying(Battle()));
  const fs::path script = host.Dir / "battle.txt";
  fixture::WriteText(script, Battle());
  // Targets on keyframes (182, 364, 1456), just after and before them, the
  // first frame and the last, in an order that jumps both ways.
  const std::vector<int> targets = {1456, 183,  364, 1500, 181, 182,  1000, 365,
                                    2,    1455, 700, 1499, 546, 1300, 1};
  const session::Played straight =
      session::Play("keyframe-seeks-straight", script, 1501, targets, targets);

  ASSERT_TRUE(host.RunTo(300));
  host.Key(HostKey::Home);  // the first seek back: the recording from its start
  host.Land();
  EXPECT_EQ(host.Session->RunsAgain(), 1);
  host.Key(HostKey::F9);  // paused: only the seeks' frames run
  ASSERT_TRUE(host.Session->Frozen());
  int restores = host.Session->Restores();
  for (const int target : targets) {
    host.Session->SeekTo(static_cast<uint32_t>(target));
    host.Land();
    ASSERT_EQ(host.Session->ShownFrame(), static_cast<uint32_t>(target));
    EXPECT_TRUE(host.Shown.Screen == straight.Dump(target)) << "to frame " << target;
    EXPECT_TRUE(host.Session->Machine().DisplayMemory() == straight.Dump(target));
    EXPECT_EQ(StateOf(*host.Session, static_cast<uint32_t>(target)), straight.State(target))
        << "to frame " << target;
    EXPECT_GT(host.Session->Restores(), restores) << "to frame " << target;
    restores = host.Session->Restores();
  }
  EXPECT_EQ(host.Session->RunsAgain(), 1) << "never again from the start";
  const std::vector<uint32_t> frames = host.Session->KeyframesHeld().Frames();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front(), 0u) << "the state after the start-up";
  EXPECT_EQ(frames.back(), 1456u) << "taken up to the last seek's end";
  // The background page and the back page (a copy of it at a frame's end)
  // are shared between keyframes: fewer pages than keyframes are held.
  const Keyframes& held = host.Session->KeyframesHeld();
  EXPECT_LT(held.Bytes(), held.Count() * (sizeof(Keyframe) + sizeof(Page)));
}

// A seek ahead from a frame watched live goes through a keyframe too, so
// that it lands on the runner's screen even where the live frames had the
// host's own timing in them.
TEST(KeyframeSeek, ASeekAheadFromLiveFramesLandsOnTheRunnersScreen) {
  fake::Host host("keyframe-ahead", Replaying(Battle()));
  const fs::path script = host.Dir / "battle.txt";
  fixture::WriteText(script, Battle());
  const session::Played straight =
      session::Play("keyframe-ahead-straight", script, 1501, {}, {900});

  ASSERT_TRUE(host.RunTo(600));
  host.Key(HostKey::End);
  host.Land();
  host.Session->SeekTo(200);  // back: run again, keyframes on the way
  host.Land();
  if (host.Session->Frozen()) host.Key(HostKey::Pause);  // watched on from the pause
  ASSERT_FALSE(host.Session->Frozen());
  ASSERT_TRUE(host.RunTo(400));
  const int restores = host.Session->Restores();
  host.Session->SeekTo(900);
  host.Land();
  EXPECT_EQ(host.Session->Restores(), restores + 1);
  EXPECT_TRUE(host.Shown.Screen == straight.Dump(900));
}

}  // namespace
