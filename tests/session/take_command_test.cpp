// Taking command of a replay at any frame (F9 while it is paused): the
// player's input counts from the next frame, and a recording made meanwhile
// holds the replayed input up to that frame and the player's after it, so
// that it replays headless to the battle as the session played it.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/files/state_json.h"
#include "platform/replay/recorder.h"
#include "platform/replay/replay.h"
#include "platform/session/host_session.h"
#include "support/fake_view.h"
#include "support/fixture.h"
#include "support/session.h"

namespace fs = std::filesystem;

namespace {

std::string Battle() {
  return fixture::ReadText(fs::path(KESTROM_TEST_DIR) / ".." / "docs" / "battle.txt") +
         "400 key s\n401 key f\n900 key s\n1000 mouse 40 60\n1010 press right\n"
         "1012 release right\n1200 mouse 140 100\n1300 key f\n1500 mouse 100 100\n";
}

TEST(TakeCommand, AtAnyFrameTheRecordingHoldsTheReplayUpToItAndThePlayersInputAfter) {
  struct Case {
    const char* name;
    std::vector<uint32_t> seeks;  // before taking command, paused
    uint32_t at;                  // the frame shown when F9 hands over
  } cases[] = {
      {"command-live", {}, 0},                 // paused while watching live
      {"command-seeks", {1, 1300, 700}, 700},  // through a run again and keyframes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream file;
    Recorder recorder(file);
    SessionSetup setup;
    setup.Replay.emplace();
    std::string error;
    ASSERT_TRUE(ParseScript(Battle(), *setup.Replay, error)) << error;
    setup.Seed = setup.Replay->Seed;
    recorder.Seed(*setup.Seed);
    setup.Recording = &recorder;
    fake::Host host(c.name, setup);
    ASSERT_TRUE(host.RunTo(450));
    host.Key(HostKey::F9);  // paused
    for (const uint32_t to : c.seeks) {
      host.Session->SeekTo(to);
      host.Land();
    }
    const uint32_t at = host.Frame();
    if (c.at != 0) {
      EXPECT_EQ(at, c.at);
    }
    host.Key(HostKey::F9);  // the game is the player's from the next frame
    ASSERT_FALSE(host.Session->Frozen());
    EXPECT_FALSE(host.Session->Watch().Watching() && host.Frame() > at);
    ASSERT_TRUE(host.RunTo(at + 20));
    host.Key(HostKey::KeyS, U's');
    ASSERT_TRUE(host.RunTo(at + 40));
    EXPECT_FALSE(host.Session->Watch().Watching());
    host.Key(HostKey::KeyF, U'f');
    ASSERT_TRUE(host.RunTo(at + 60));
    host.Key(HostKey::F9);  // paused in play
    const uint32_t end = host.Frame();
    std::ostringstream state;
    WriteStateJson(host.Session->CurrentGame(), end, state);
    const Page screen = host.Shown.Screen;
    host.Key(HostKey::Escape);
    host.Wait(1000000000);
    ASSERT_TRUE(host.Session->Ended());
    host.Session->FinishRecording();

    Script made;
    ASSERT_TRUE(ParseScript(file.str(), made, error)) << error;
    Script replayed;
    ASSERT_TRUE(ParseScript(Battle(), replayed, error));
    size_t n = 0;
    for (; n < made.Events.size() && made.Events[n].Frame <= at; ++n) {
      ASSERT_LT(n, replayed.Events.size());
      EXPECT_EQ(FormatScriptEvent(made.Events[n]), FormatScriptEvent(replayed.Events[n]));
    }
    EXPECT_TRUE(n == replayed.Events.size() || replayed.Events[n].Frame > at)
        << "the replayed input up to frame " << at << ", all of it";
    std::vector<std::string> after;
    for (; n < made.Events.size(); ++n)
      after.push_back(FormatScriptEvent(made.Events[n]));
    EXPECT_EQ(after, (std::vector<std::string>{std::to_string(at + 21) + " key s",
                                               std::to_string(at + 41) + " key f",
                                               std::to_string(end + 1) + " key esc"}));

    const fs::path recording = host.Dir / "made.txt";
    fixture::WriteText(recording, file.str());
    const session::Played straight =
        session::Play(std::string(c.name) + "-straight", recording, static_cast<int>(end + 1),
                      {static_cast<int>(end)}, {static_cast<int>(end)});
    EXPECT_EQ(Json::parse(state.str()), straight.State(static_cast<int>(end)));
    EXPECT_TRUE(screen == straight.Dump(static_cast<int>(end)));
  }
}

}  // namespace
