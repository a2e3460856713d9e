// kestrom-headless --wav: the run's sound as a WAV file. Where a ship is
// lost is where it is heard, and far from the view it is not; a battle where nothing happens is
// silent; the sound changes nothing the game computes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace {

namespace fs = std::filesystem;

struct Wav {
  std::vector<int16_t> Left, Right;
};

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = (v << 8) | b.at(at + static_cast<size_t>(i));
  return v;
}

// The samples of a 16-bit stereo WAV at 48,000 a second, its header checked.
Wav ReadWav(const fs::path& p) {
  const std::vector<uint8_t> b = fixture::ReadBytes(p);
  Wav w;
  EXPECT_GE(b.size(), 44u) << p;
  if (b.size() < 44) return w;
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Le(b, 20, 2), 1u);  // whole-number samples
  EXPECT_EQ(Le(b, 22, 2), 2u);  // stereo
  EXPECT_EQ(Le(b, 24, 4), 48000u);
  EXPECT_EQ(Le(b, 34, 2), 16u);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(Le(b, 40, 4), b.size() - 44);
  for (size_t i = 44; i + 3 < b.size(); i += 4) {
    w.Left.push_back(static_cast<int16_t>(Le(b, i, 2)));
    w.Right.push_back(static_cast<int16_t>(Le(b, i + 2, 2)));
  }
  return w;
}

int64_t Energy(const std::vector<int16_t>& s) {
  int64_t e = 0;
  for (int16_t v : s)
    e += std::abs(int32_t{v});
  return e;
}

fixture::RunResult RunScript(const fs::path& dir, const std::string& script, int frames,
                             std::vector<std::string> more = {}) {
  fixture::WriteText(dir / "script.txt", script);
  std::vector<std::string> args = {"--data",   dir.string(),
                                   "--script", (dir / "script.txt").string(),
                                   "--frames", std::to_string(frames)};
  args.insert(args.end(), more.begin(), more.end());
  return fixture::RunHeadless(args);
}

struct Kill {
  const char* where;
  const char* script;  // seed 7: nothing fires at the start, and "d" removes the ship pointed at
  bool leftLouder;
};

TEST(SoundRun, AShipLostIsHeardOnItsSideOfTheView) {
  const Kill kills[] = {
      // Ship 90 at (23, 94), the view at (0, 0).
      {"left", "seed 7\n1 mouse 23 94\n3 key d\n", true},
      // The view scrolled to (40, 0): ship 53 at (258, 45).
      {"right", "seed 7\n1 mouse 319 100\n6 mouse 258 45\n8 key d\n", false},
  };
  for (const Kill& k : kills) {
    const fs::path dir = fixture::GameDataCopy(std::string("sound-") + k.where);
    const fixture::RunResult run =
        RunScript(dir, k.script, 60, {"--wav", (dir / "run.wav").string()});
    ASSERT_EQ(run.Code, 0) << run.Err;
    const Wav w = ReadWav(dir / "run.wav");
    ASSERT_EQ(w.Left.size(), w.Right.size());
    // Sixty frames at two a tick of the timer: thirty ticks of 1/18.2 s.
    EXPECT_NEAR(static_cast<double>(w.Left.size()), 30 * 65536.0 / 1193182 * 48000, 48000 * 0.06)
        << k.where;
    const int64_t left = Energy(w.Left);
    const int64_t right = Energy(w.Right);
    EXPECT_GT(left + right, 1000000) << k.where;
    if (k.leftLouder) {
      EXPECT_GT(left, 2 * right) << k.where;
    } else {
      EXPECT_GT(right, 2 * left) << k.where;
    }
  }
}

// Ship 90 at (23, 94) is pointed at, the map opened, its left button moves
// the view (or not), and "d" removes the ship, which explodes where it was.
struct Distance {
  const char* where;
  const char* viewMove;  // the map's press, as script lines
  int32_t viewX, viewY;
};

TEST(SoundRun, AnExplosionFarOutsideTheViewIsSilent) {
  const Distance distances[] = {
      {"in the view", "", 0, 0},
      // 225 pixels to the left of the view: heard, quieter.
      {"outside", "5 mouse 182 110\n6 press left\n8 release left\n", 248, -10},
      // Over 1,000 pixels away: nothing.
      {"far", "5 mouse 270 190\n6 press left\n8 release left\n", 1040, 710},
  };
  std::vector<int64_t> heard;
  for (const Distance& d : distances) {
    const fs::path dir = fixture::GameDataCopy(std::string("sound-distance-") + d.where);
    const std::string script = std::string("seed 7\n1 mouse 23 94\n3 press alt\n") + d.viewMove +
                               "10 key d\n40 release alt\n";
    const fixture::RunResult run = RunScript(
        dir, script, 60,
        {"--wav", (dir / "run.wav").string(), "--state", "12:" + (dir / "s.json").string()});
    ASSERT_EQ(run.Code, 0) << d.where << run.Err;
    // The ship exploded, with the view where the case says.
    const nlohmann::json s = nlohmann::json::parse(fixture::ReadText(dir / "s.json"));
    EXPECT_EQ(s["ViewX"], d.viewX) << d.where;
    EXPECT_EQ(s["ViewY"], d.viewY) << d.where;
    ASSERT_EQ(s["ExplosionCount"], 1) << d.where;
    EXPECT_EQ(s["explosions"][0]["X"], 23) << d.where;
    EXPECT_EQ(s["explosions"][0]["Kind"], 2) << d.where;
    const Wav w = ReadWav(dir / "run.wav");
    heard.push_back(Energy(w.Left) + Energy(w.Right));
    // Left of the view's middle, it is heard on the left.
    if (heard.back() > 0) {
      EXPECT_GT(Energy(w.Left), 2 * Energy(w.Right)) << d.where;
    }
  }
  EXPECT_GT(heard[0], 2 * heard[1]);
  EXPECT_GT(heard[1], 1000000);
  EXPECT_EQ(heard[2], 0);
}

TEST(SoundRun, NothingHappensNothingHeard) {
  const fs::path dir = fixture::GameDataCopy("sound-quiet");
  const fixture::RunResult run =
      RunScript(dir, "seed 7\n1 mouse 100 100\n", 60, {"--wav", (dir / "q.wav").string()});
  ASSERT_EQ(run.Code, 0) << run.Err;
  const Wav w = ReadWav(dir / "q.wav");
  EXPECT_GT(w.Left.size(), 70000u);
  EXPECT_EQ(Energy(w.Left) + Energy(w.Right), 0);
}

TEST(SoundRun, TheSoundChangesNothingTheGameComputesAndIsTheSameEveryTime) {
  const std::string battle =
      fixture::ReadText(std::string(KESTROM_TEST_DIR) + "/crossbuild/battle.txt");
  const std::vector<std::string> frames = {"100", "300", "500"};
  std::vector<fs::path> dirs;
  for (const char* name : {"sound-on", "sound-on-again", "sound-off"}) {
    const fs::path dir = fixture::GameDataCopy(name);
    std::vector<std::string> more;
    for (const std::string& f : frames) {
      more.insert(more.end(), {"--state", f + ":" + (dir / ("s" + f + ".json")).string(), "--dump",
                               f + ":" + (dir / ("d" + f + ".raw")).string()});
    }
    if (std::string(name) != "sound-off")
      more.insert(more.end(), {"--wav", (dir / "run.wav").string()});
    const fixture::RunResult run = RunScript(dir, battle, 500, more);
    ASSERT_EQ(run.Code, 0) << name << run.Err;
    dirs.push_back(dir);
  }
  for (const std::string& f : frames) {
    for (const std::string& file : {"s" + f + ".json", "d" + f + ".raw"})
      EXPECT_EQ(fixture::ReadBytes(dirs[0] / file), fixture::ReadBytes(dirs[2] / file)) << file;
  }
  for (const auto& entry : fs::directory_iterator(dirs[2])) {
    if (entry.path().extension() != ".log") continue;
    EXPECT_EQ(fixture::ReadText(entry.path()), fixture::ReadText(dirs[0] / entry.path().filename()))
        << entry.path();
  }
  const std::vector<uint8_t> wav = fixture::ReadBytes(dirs[0] / "run.wav");
  EXPECT_EQ(wav, fixture::ReadBytes(dirs[1] / "run.wav"));
  // A battle is heard: weapons and explosions most of the time.
  const Wav w = ReadWav(dirs[0] / "run.wav");
  size_t sounding = 0;
  for (int16_t s : w.Left)
    sounding += s != 0 ? 1 : 0;
  EXPECT_GT(sounding, w.Left.size() / 2);
}

TEST(SoundRun, WavNeedsAFileAndOneOfItsOwn) {
  const fixture::RunResult bare = fixture::RunHeadless({"--frames", "5", "--wav"});
  EXPECT_EQ(bare.Code, 64);
  EXPECT_NE(bare.Err.find("--wav needs a file"), std::string::npos) << bare.Err;
  const fs::path dir = fixture::TempDir("sound-same-file");
  const std::string file = (dir / "x").string();
  const fixture::RunResult same =
      fixture::RunHeadless({"--frames", "5", "--wav", file, "--state", "2:" + file});
  EXPECT_EQ(same.Code, 64);
  EXPECT_NE(same.Err.find("write the same file"), std::string::npos) << same.Err;
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
