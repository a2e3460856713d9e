// Watching battles in the window: a replay plays its recording, pauses at its
// end and hands the game to the player; Esc ends it; seeking lands on the
// screens of playing straight to the frame; the PC's speed changes the pace
// and not the screens; F6 runs one frame while paused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "desktop_game.h"
#include "platform/replay/script.h"
#include "support/fixture.h"
#include "support/gif_reader.h"

namespace fs = std::filesystem;

namespace {

using desktop::DifferingOutsideTheClockLines;
using desktop::IndexedPng;
using desktop::kClosingText;
using desktop::ReadIndexedPng;
using desktop::TitleFrame;
using xsession::WaitExit;
using xsession::WaitFor;

std::vector<std::string> EventLines(const fs::path& recording) {
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript(fixture::ReadText(recording), s, error)) << error;
  std::vector<std::string> lines;
  for (const ScriptEvent& e : s.Events)
    lines.push_back(FormatScriptEvent(e));
  return lines;
}

uint32_t FrameOf(const std::string& line) {
  return static_cast<uint32_t>(std::stoul(line));
}

class Watching : public desktop::DesktopGame {
 protected:
  // The game's own data, and the README's battle with orders up to frame 3000.
  void WriteBattle() {
    fs::copy(KESTROM_DATA_DIR, dir_,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fixture::WriteText(
        dir_ / "battle.txt",
        fixture::ReadText(fs::path(KESTROM_TEST_DIR) / ".." / "docs" / "battle.txt") +
            "900 key s\n1500 mouse 40 60\n1510 press right\n1512 release right\n"
            "3000 mouse 140 100\n");
  }

  std::string StartReplay(const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"--scale", "1", "--replay", "battle.txt"};
    args.insert(args.end(), more.begin(), more.end());
    StartGame({}, args);
    std::string window = GameWindow();
    if (window.empty()) return window;
    Xdo("mousemove --window " + window + " 160 120");
    Xdo("windowfocus --sync " + window);
    return window;
  }

  // F12, and the screenshot it wrote.
  std::vector<uint8_t> Screenshot(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "kestrom-%04d.png", n);
    Xdo("key F12");
    IndexedPng png;
    EXPECT_TRUE(WaitFor([&] { return ReadIndexedPng(dir_ / name, png); }, std::chrono::seconds(5)))
        << name;
    return png.Pixels;
  }

  // The recording played straight through by the headless runner, with the
  // screens of these frames.
  std::vector<std::vector<uint8_t>> Straight(const std::vector<uint32_t>& frames) {
    fs::path run = fixture::TempDir("watch-straight");
    std::vector<std::string> args = {"--data",     dir_.string(), "--home",
                                     run.string(), "--script",    (dir_ / "battle.txt").string(),
                                     "--frames",   "3001"};
    for (size_t i = 0; i < frames.size(); ++i) {
      args.push_back("--dump");
      args.push_back(std::to_string(frames[i]) + ":" +
                     (run / (std::to_string(i) + ".raw")).string());
    }
    fixture::RunResult r = fixture::RunHeadless(args);
    EXPECT_EQ(r.Code, 0) << r.Err;
    std::vector<std::vector<uint8_t>> screens;
    for (size_t i = 0; i < frames.size(); ++i)
      screens.push_back(fixture::ReadBytes(run / (std::to_string(i) + ".raw")));
    return screens;
  }

  void EndWithEsc() {
    Xdo("key Escape");
    std::optional<int> code = WaitExit(game_, std::chrono::seconds(15));
    ASSERT_TRUE(code) << "the game did not end on Esc";
    EXPECT_EQ(*code, 0) << fixture::ReadText(dir_ / "err.txt");
    EXPECT_EQ(fixture::Lines(fixture::ReadText(dir_ / "out.txt")), kClosingText);
  }
};

TEST_F(Watching, AReplayPlaysItsRecordingPausesAtItsEndAndThenThePlayerPlays) {
  fixture::WriteData(dir_);
  const std::vector<std::string> recorded = {"5 key s", "40 mouse 100 100", "60 key f",
                                             "90 press left", "92 release left"};
  std::string script = "seed 4242\n";
  for (const std::string& line : recorded)
    script += line + "\n";
  fixture::WriteText(dir_ / "battle.txt", script);
  const std::string window = StartReplay({"--record", "again.txt"});
  ASSERT_FALSE(window.empty());
  // While the recording plays, the player's keys and mouse do not reach the game.
  Xdo("key d");
  Xdo("mousemove_relative -- 30 20");
  Xdo("click 1");
  const std::string atEnd = WaitForTitle(window, {"frame 92 \u00b7 end", "paused"});
  ASSERT_NE(atEnd.find("frame 92 \u00b7 end"), std::string::npos) << atEnd;
  Pause();
  EXPECT_EQ(Title(window), atEnd) << "paused at the end of the recording";
  Xdo("key F9");  // plays on: the game is the player's
  WaitForTitle(window, {"your fleet"});
  EXPECT_EQ(TitleFrame(Title(window)), std::nullopt) << "no replay any more";
  Xdo("key s");
  Pause();
  ASSERT_NO_FATAL_FAILURE(EndWithEsc());

  // Recorded again, the session is the recording's seed and input, then the player's.
  Script again;
  std::string error;
  ASSERT_TRUE(ParseScript(fixture::ReadText(dir_ / "again.txt"), again, error)) << error;
  EXPECT_EQ(again.Seed, 4242u);
  const std::vector<std::string> lines = EventLines(dir_ / "again.txt");
  ASSERT_EQ(lines.size(), recorded.size() + 2);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5), recorded);
  EXPECT_TRUE(lines[5].ends_with(" key s")) << lines[5];
  EXPECT_GT(FrameOf(lines[5]), 92u);
  EXPECT_TRUE(lines[6].ends_with(" key esc")) << lines[6];
}

TEST_F(Watching, TheWatchersEscEndsTheReplayAsItEndsTheGame) {
  fixture::WriteData(dir_);
  fixture::WriteText(dir_ / "battle.txt",
                     "seed 7\n5 key s\n40 mouse 100 100\n3000 key f\n5000 mouse 1 1\n");
  const std::string window = StartReplay({"--record", "again.txt"});
  ASSERT_FALSE(window.empty());
  // Past the recording's mouse at frame 40, long before its key at 3000.
  ASSERT_TRUE(xsession::WaitFor([&] { return TitleFrame(Title(window)).value_or(0) > 60; },
                                std::chrono::seconds(20)))
      << Title(window);
  ASSERT_NO_FATAL_FAILURE(EndWithEsc());
  const std::vector<std::string> lines = EventLines(dir_ / "again.txt");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "5 key s");
  EXPECT_EQ(lines[1], "40 mouse 100 100");
  EXPECT_TRUE(lines[2].ends_with(" key esc")) << lines[2];
  EXPECT_GT(FrameOf(lines[2]), 40u);
  EXPECT_LT(FrameOf(lines[2]), 3000u);
}

TEST_F(Watching, SeekingAndSteppingLandOnTheScreensOfPlayingStraightToTheFrame) {
  WriteBattle();
  const std::string window = StartReplay();
  ASSERT_FALSE(window.empty());
  WaitForTitle(window, {"frame 4"});
  Xdo("key F9");
  std::string title = WaitForTitle(window, {"paused"});
  ASSERT_TRUE(TitleFrame(title)) << title;

  // Each key from where the last one landed: to the end, back ten seconds
  // twice, back a minute, on ten seconds, to the start, on a minute, and
  // three single frames.
  const struct {
    const char* key;
    int by;  // frames; 0: to the start, 1e6: to the end
  } keys[] = {{"End", 1000000}, {"Left", -364}, {"Left", -364}, {"Prior", -2184}, {"Right", 364},
              {"Home", 0},      {"Next", 2184}, {"F6", 1},      {"F6", 1},        {"F6", 1}};
  std::vector<uint32_t> frames;
  std::vector<std::vector<uint8_t>> shots;
  uint32_t at = *TitleFrame(title);
  for (const auto& k : keys) {
    const int64_t to = k.by == 0 ? 1 : static_cast<int64_t>(at) + k.by;
    at = static_cast<uint32_t>(std::clamp<int64_t>(to, 1, 3000));
    Xdo(std::string("key ") + k.key);
    title = WaitForTitle(window, {"frame " + std::to_string(at) + " ", "paused"});
    ASSERT_EQ(TitleFrame(title), at) << k.key << ": " << title;
    EXPECT_EQ(title.find("seeking"), std::string::npos) << title;
    frames.push_back(at);
    shots.push_back(Screenshot(static_cast<int>(shots.size()) + 1));
  }
  EXPECT_NE(title.find("your fleet"), std::string::npos) << title;
  ASSERT_NO_FATAL_FAILURE(EndWithEsc());

  const std::vector<uint32_t> expected = {3000, 2636, 2272, 88, 452, 1, 2185, 2186, 2187, 2188};
  EXPECT_EQ(frames, expected);
  const std::vector<std::vector<uint8_t>> straight = Straight(frames);
  for (size_t i = 0; i < frames.size(); ++i) {
    ASSERT_EQ(shots[i].size(), 64000u) << keys[i].key;
    EXPECT_EQ(DifferingOutsideTheClockLines(shots[i], straight[i]), 0)
        << keys[i].key << " to frame " << frames[i];
    // From the first seek back on, every frame has run on the runner's clock
    // from a fresh start: the clock lines too are the runner's.
    if (i >= 1) {
      EXPECT_TRUE(shots[i] == straight[i]) << keys[i].key << " to frame " << frames[i];
    }
  }
}

TEST_F(Watching, AtEightTimesTheSpeedAReplayShowsTheScreensItShowsAtOneTime) {
  WriteBattle();
  const std::string window = StartReplay();
  ASSERT_FALSE(window.empty());
  Xdo("key F8 F8 F8");
  WaitForTitle(window, {"\u00d78"});
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  Xdo("key shift+F12");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  Xdo("key shift+F12");
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  ASSERT_NO_FATAL_FAILURE(EndWithEsc());

  // Every frame shown, at most two a tick of the game's timer, and the
  // same screens as the recording played straight through.
  const gif::Animation shown = gif::Read(dir_ / "kestrom-0001.gif");
  const std::string err = fixture::ReadText(dir_ / "err.txt");
  EXPECT_GT(static_cast<double>(shown.Pictures.size()), 1.5 * 36.4 * seconds)
      << "faster than the PC's own pace: " << err;
  fs::path run = fixture::TempDir("watch-fast");
  fixture::RunResult r = fixture::RunHeadless(
      {"--data", dir_.string(), "--home", run.string(), "--script", (dir_ / "battle.txt").string(),
       "--frames", "3001", "--gif", "1-3000:" + (run / "all.gif").string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(desktop::WhereTheRunsBegin(shown, gif::Read(run / "all.gif")).size(), 1u)
      << "the pictures are no run of consecutive frames of the replay";
}

TEST_F(Watching, F6WhilePausedRunsExactlyOneFrameOfTheGame) {
  fixture::WriteData(dir_);
  ASSERT_NO_FATAL_FAILURE(StartRecordingAndCapture(1));
  Xdo("mousemove_relative -- 9 5");
  Pause();
  Xdo("key F9");
  Pause();
  std::vector<std::vector<uint8_t>> shots = {Screenshot(1)};
  Xdo("mousemove_relative -- 9 5");  // while paused, nothing reaches the game
  Xdo("key F6");
  Pause();
  shots.push_back(Screenshot(2));
  Xdo("key F6");
  Xdo("key F6");
  Xdo("key F6");
  Pause();
  shots.push_back(Screenshot(3));
  ASSERT_NO_FATAL_FAILURE(EndWithEsc());

  // The recording notes the frame of each screenshot.
  const std::string rec = fixture::ReadText(dir_ / "rec.txt");
  std::vector<uint32_t> frames;
  for (int n = 1; n <= 3; ++n) {
    const std::string note = "# screenshot kestrom-000" + std::to_string(n) + ".png shows frame ";
    const size_t at = rec.find(note);
    ASSERT_NE(at, std::string::npos) << rec;
    frames.push_back(static_cast<uint32_t>(std::stoul(rec.substr(at + note.size()))));
  }
  EXPECT_EQ(frames[1], frames[0] + 1);
  EXPECT_EQ(frames[2], frames[0] + 4);
  // And the screenshots are those frames of the recording replayed headless.
  fs::path run = fixture::TempDir("watch-step");
  fixture::WriteData(run);
  std::vector<std::string> args = {"--data", run.string(), "--script", (dir_ / "rec.txt").string()};
  for (size_t i = 0; i < frames.size(); ++i)
    args.insert(args.end(), {"--dump", std::to_string(frames[i]) + ":" +
                                           (run / (std::to_string(i) + ".raw")).string()});
  fixture::RunResult r = fixture::RunHeadless(args);
  ASSERT_EQ(r.Code, 0) << r.Err;
  for (size_t i = 0; i < frames.size(); ++i)
    EXPECT_EQ(DifferingOutsideTheClockLines(shots[i],
                                            fixture::ReadBytes(run / (std::to_string(i) + ".raw"))),
              0)
        << "frame " << frames[i];
}

}  // namespace
