// Seeking in a replay by running the game again, on the headless clock: the
// screens a seek lands on are those of playing straight to the frame.
#include "platform/replay/rerun.h"

#include <gtest/gtest.h>

#include "shell/program.h"
#include "support/fixture.h"
#include "support/session.h"
#include "support/watch_host.h"

namespace {

namespace fs = std::filesystem;

// The README's battle, and more orders later on: 3,000 recorded frames.
std::string LongBattle() {
  return fixture::ReadText(fs::path(KESTROM_TEST_DIR) / ".." / "docs" / "battle.txt") +
         "900 key s\n900 key s\n1500 mouse 40 60\n1510 press right\n1512 release right\n"
         "2400 key f\n3000 mouse 140 100\n";
}

Script Parsed(const std::string& text) {
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript(text, s, error)) << error;
  return s;
}

TEST(Rerun, ASeekBackAndForthLandsOnTheScreenOfPlayingStraightToTheFrame) {
  const fs::path dir = fixture::GameDataCopy("rerun-seek");
  fixture::WriteText(dir / "battle.txt", LongBattle());
  const Script recording = Parsed(LongBattle());
  ASSERT_EQ(Replay(recording).LastFrame(), 3000u);

  // Forward on the running PC, back by running again (then through the
  // keyframes that run kept), to the frame shown,
  // to the start, to the end, past both ends.
  const std::vector<watch::Step> plan = {
      {50, 1200}, {10, 700}, {0, 700},   {5, 1},     {3, 3000}, {0, 2636},
      {20, 2200}, {0, 1836}, {40, 2000}, {0, 99999}, {0, 0},    {30, 1400},
  };
  const std::vector<uint32_t> landings = {1200, 700,  700,  1,    3000, 2636,
                                          2200, 1836, 2000, 3000, 1,    1400};
  // The game's VERSION argument appends to VERSION.LOG at each start.
  const watch::Result watched = watch::Watch(dir, recording, plan, "VERSION");
  ASSERT_EQ(watched.Code, 0) << watched.Out;
  EXPECT_EQ(watched.Again, 1)
      << "the first seek back runs the game again, the others go through its keyframes";
  ASSERT_EQ(watched.Landings.size(), landings.size());

  // Straight through the recording, with the screens of those frames.
  std::vector<int> frames(landings.begin(), landings.end());
  fs::path straight = fixture::GameDataCopy("rerun-straight");
  fixture::RunResult run =
      fixture::RunHeadless({"--data", straight.string(), "--script", (dir / "battle.txt").string(),
                            "--frames", "3001", "--arg", "VERSION"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  const session::Played played = session::Play("rerun-dumps", dir / "battle.txt", 3001, {}, frames);
  for (size_t i = 0; i < landings.size(); ++i) {
    EXPECT_EQ(watched.Landings[i].Frame, landings[i]) << "seek " << i;
    EXPECT_TRUE(watched.Landings[i].Screen == played.Dump(static_cast<int>(landings[i])))
        << "seek " << i << " to frame " << landings[i];
  }

  // The player's directory holds the files of one run.
  EXPECT_EQ(fixture::Lines(watched.Out), fixture::Lines(run.Out));
  for (const char* file : {"kestrom.log", "errors.log", "VERSION.LOG"})
    EXPECT_EQ(fixture::ReadText(dir / file), fixture::ReadText(straight / file)) << file;
  EXPECT_FALSE(fixture::ReadText(dir / "VERSION.LOG").empty());
}

TEST(Rerun, TheWatchersEscEndsTheReplayAndTheSessionsOwnEscIsLeftToHim) {
  const fs::path dir = fixture::GameDataCopy("rerun-esc");
  struct Case {
    const char* what;
    const char* recording;
    std::vector<watch::Step> plan;
    uint64_t frames;  // that ran, in all runs
  } cases[] = {
      // Each Esc and seek comes at the start of the frame after the last one counted.
      {"Esc while the recording plays", "seed 5\n10 key s\n300 mouse 9 9\n", {{40, 0, true}}, 41},
      // A seek back is taken between two frames: no frame is begun and given up.
      {"Esc after a seek back",
       "seed 5\n10 key s\n300 mouse 9 9\n",
       {{90, 20}, {7, 0, true}},
       90 + 20 + 8},
      // The recorded session ended with Esc in frame 100: the replay stops
      // before it, and the game goes on until the watcher's Esc.
      {"the session's own Esc",
       "seed 5\n10 key s\n100 key esc\n# frames 100\n",
       {{150, 0, true}},
       151},
  };
  for (const Case& c : cases) {
    const watch::Result r = watch::Watch(dir, Parsed(c.recording), c.plan);
    EXPECT_EQ(r.Code, 0) << c.what;
    EXPECT_EQ(r.FramesRun, c.frames) << c.what;
    EXPECT_EQ(fixture::Lines(r.Out).front(), CreditLine) << c.what;
  }
}

}  // namespace
