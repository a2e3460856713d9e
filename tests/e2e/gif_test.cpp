// kestrom-headless --gif: animated GIFs of stretches of a run, checked
// picture by picture against the screens that --dump writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/gif_reader.h"
#include "tools/common/png_file.h"

namespace {

namespace fs = std::filesystem;

struct Dumped {
  Page Pixels{};
  gif::Colours Palette{};
};

Dumped ReadDump(const fs::path& p) {
  IndexedPng png;
  std::string error;
  EXPECT_TRUE(DecodePng(fixture::ReadBytes(p), png, error)) << p << ": " << error;
  Dumped d;
  EXPECT_EQ(png.Pixels.size(), d.Pixels.size()) << p;
  EXPECT_EQ(png.Colours.size(), 256u) << p;
  std::copy_n(png.Pixels.begin(), std::min(png.Pixels.size(), d.Pixels.size()), d.Pixels.begin());
  for (size_t i = 0; i < png.Colours.size() && i < 256; ++i) {
    d.Palette[i * 3] = png.Colours[i].R;
    d.Palette[i * 3 + 1] = png.Colours[i].G;
    d.Palette[i * 3 + 2] = png.Colours[i].B;
  }
  return d;
}

TEST(GifRun, EveryPictureIsTheScreenThatDumpWritesForItsFrame) {
  // A battle with an order, a marker and a kill: ships, shots and an
  // explosion pass through the pictures.
  const fs::path dir = fixture::GameDataCopy("gif-run");
  const std::string script = std::string(KESTROM_TEST_DIR) + "/scripts/right_click_attack.txt";
  std::vector<std::string> args = {"--data",   dir.string(),
                                   "--script", script,
                                   "--frames", "60",
                                   "--gif",    "1-48:" + (dir / "all.gif").string(),
                                   "--gif",    "5-47/7:" + (dir / "some.gif").string(),
                                   "--gif",    "55-80:" + (dir / "late.gif").string()};
  for (int f = 1; f <= 60; ++f) {
    args.push_back("--dump");
    args.push_back(std::to_string(f) + ":" + (dir / ("f" + std::to_string(f) + ".png")).string());
  }
  const fixture::RunResult run = fixture::RunHeadless(args);
  ASSERT_EQ(run.Code, 0) << run.Err;
  // A clip that the run's end cut short is told.
  EXPECT_NE(run.Err.find("late.gif ends at frame 60, where the run ended"), std::string::npos)
      << run.Err;

  struct Clip {
    const char* file;
    int first;
    int last;
    int step;
  };
  for (const Clip& c :
       {Clip{"all.gif", 1, 48, 1}, Clip{"some.gif", 5, 47, 7}, Clip{"late.gif", 55, 60, 1}}) {
    const gif::Animation anim = gif::Read(dir / c.file);
    EXPECT_TRUE(anim.Loops) << c.file;
    std::vector<int> frames;
    for (int f = c.first; f <= c.last; f += c.step)
      frames.push_back(f);
    ASSERT_EQ(anim.Pictures.size(), frames.size()) << c.file;
    for (size_t i = 0; i < frames.size(); ++i) {
      const Dumped d = ReadDump(dir / ("f" + std::to_string(frames[i]) + ".png"));
      EXPECT_TRUE(anim.Pictures[i].Pixels == d.Pixels) << c.file << " frame " << frames[i];
      EXPECT_EQ(anim.Pictures[i].Palette, d.Palette) << c.file << " frame " << frames[i];
    }
    // The pictures keep the game's 36.4 frames a second: step frames each.
    int total = 0;
    for (const gif::Shown& s : anim.Pictures)
      total += s.Delay;
    const double seconds = static_cast<double>(frames.size()) * c.step * 65536.0 / 2386364.0;
    EXPECT_NEAR(total / 100.0, seconds, 0.006) << c.file;
  }
  // The screens differ from frame to frame: the pictures show motion.
  EXPECT_FALSE(ReadDump(dir / "f10.png").Pixels == ReadDump(dir / "f11.png").Pixels);
}

TEST(GifRun, RefusesRangesThatAreNoStretchOfFrames) {
  const fs::path dir = fixture::TempDir("gif-usage");
  const std::string file = (dir / "x.gif").string();
  for (const std::string bad : {"0-5:", "5-4:", "1-5", "1-:", "-5:", "a-5:", "1:", "1-5/0:",
                                "1-5/:", "1-5/x:", "3/2-5:", "1-99999999999:"}) {
    const std::string arg = bad.back() == ':' ? bad + file : bad;
    const fixture::RunResult run = fixture::RunHeadless({"--gif", arg});
    EXPECT_EQ(run.Code, 64) << arg;
    EXPECT_NE(run.Err.find("--gif needs N-M:FILE or N-M/K:FILE"), std::string::npos) << arg;
  }
  EXPECT_EQ(fixture::RunHeadless({"--gif", "1-5:"}).Code, 64);
  EXPECT_EQ(fixture::RunHeadless({"--gif"}).Code, 64);
  EXPECT_FALSE(fs::exists(file));
}

TEST(GifRun, AClipThatTheRunNeverReachesIsAnError) {
  const fs::path dir = fixture::GameDataCopy("gif-unreached");
  const std::string file = (dir / "never.gif").string();
  // After the last frame of --frames: refused before the run.
  fixture::RunResult refused =
      fixture::RunHeadless({"--data", dir.string(), "--frames", "60", "--gif", "61-70:" + file});
  EXPECT_EQ(refused.Code, 64);
  EXPECT_NE(refused.Err.find("the run ends after frame 60, before frame 61"), std::string::npos)
      << refused.Err;
  EXPECT_FALSE(fs::exists(dir / "kestrom.log")) << "the game never ran";
  // The script's Esc ends the run first: told, and the run's 0 becomes 64.
  fixture::WriteText(dir / "esc.txt", "seed 3\n4 key esc\n");
  fixture::RunResult unreached = fixture::RunHeadless(
      {"--data", dir.string(), "--script", (dir / "esc.txt").string(), "--gif", "5-9:" + file});
  EXPECT_EQ(unreached.Code, 64);
  EXPECT_NE(
      unreached.Err.find("never.gif not written: the run ended after frame 4, before frame 5"),
      std::string::npos)
      << unreached.Err;
  EXPECT_FALSE(fs::exists(file));
}

TEST(GifRun, TheReadmesBattleIsWhatItsScriptDraws) {
  // docs/battle.gif stays the picture of today's game: redraw it with the
  // command in docs/battle.txt after changing the art or the battle.
  const fs::path docs = fs::path(KESTROM_TEST_DIR) / ".." / "docs";
  // The command that the README and the script show is the one run here.
  const std::string options =
      "--script docs/battle.txt --frames 720 --gif 80-720/2:docs/battle.gif";
  EXPECT_NE(fixture::ReadText(docs / ".." / "README.md").find(options), std::string::npos);
  EXPECT_NE(fixture::ReadText(docs / "battle.txt").find(options), std::string::npos);
  const fs::path dir = fixture::GameDataCopy("gif-readme");
  const fixture::RunResult run = fixture::RunHeadless(
      {"--data", dir.string(), "--script", (docs / "battle.txt").string(), "--frames", "720",
       "--gif", "80-720/2:" + (dir / "battle.gif").string()});
  ASSERT_EQ(run.Code, 0) << run.Err;
  const gif::Animation drawn = gif::Read(dir / "battle.gif");
  const gif::Animation committed = gif::Read(docs / "battle.gif");
  ASSERT_EQ(committed.Pictures.size(), drawn.Pictures.size()) << "redraw docs/battle.gif";
  for (size_t i = 0; i < drawn.Pictures.size(); ++i) {
    ASSERT_TRUE(committed.Pictures[i].Pixels == drawn.Pictures[i].Pixels &&
                committed.Pictures[i].Palette == drawn.Pictures[i].Palette)
        << "picture " << i
        << " differs: redraw docs/battle.gif with the command in docs/battle.txt";
  }
  EXPECT_LT(fs::file_size(docs / "battle.gif"), 2u << 20) << "the README's picture stays small";
}

}  // namespace
