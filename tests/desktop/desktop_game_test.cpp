// The real game in a real window: kestrom under Xvfb, played with xdotool as
// a player would, then its recording replayed by kestrom-headless.
#include "desktop_game.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/png_writer.h"
#include "platform/replay/script.h"
#include "support/fixture.h"
#include "support/gif_reader.h"

namespace fs = std::filesystem;

namespace {

using desktop::DesktopGame;
using desktop::DifferingOutsideTheClockLines;
using desktop::IndexedPng;
using desktop::kClosingText;
using desktop::ReadIndexedPng;
using xsession::WaitExit;
using xsession::WaitFor;
// The replay's state files, read back.
using Json = nlohmann::ordered_json;

// A recording's events other than the mouse's motion, without their frames.
std::vector<std::string> EventsBesidesMotion(const Script& rec) {
  std::vector<std::string> lines;
  for (const ScriptEvent& e : rec.Events) {
    std::string line = FormatScriptEvent(e);
    line = line.substr(line.find(' ') + 1);
    if (!line.starts_with("mouse")) lines.push_back(line);
  }
  return lines;
}

// The frame in which a recording puts the mouse at a spot; 0 when it never does.
uint32_t FrameOfMouseAt(const Script& rec, const std::string& spot) {
  for (const ScriptEvent& e : rec.Events) {
    std::string line = FormatScriptEvent(e);
    if (line.substr(line.find(' ') + 1) == "mouse " + spot) return e.Frame;
  }
  return 0;
}

TEST_F(DesktopGame, APlayerPlaysInAWindowAndTheRecordingReplaysHeadless) {
  fixture::WriteData(dir_);
  StartGame({"KESTROM_SCALE=2", "KESTROM_RECORD=rec.txt"});
  std::string window = GameWindow();
  ASSERT_FALSE(window.empty()) << "no window titled Kestrom appeared";
  EXPECT_NE(Xdo("getwindowgeometry " + window).find("640x480"), std::string::npos)
      << "scale 2 in the 4:3 shape";

  // Over the window, the host pointer places the game's cursor; the focus
  // captures the mouse, no click needed.
  Xdo("mousemove --window " + window + " 320 240");
  Pause();
  Xdo("windowfocus --sync " + window);
  Pause();
  Xdo("mousemove_relative -- 40 30");  // 20 columns right, 12 and a half rows down
  Pause();
  Xdo("mousedown 1");  // a drag box, up and to the left
  Pause();
  Xdo("mousemove_relative -- -60 -40");  // 30 columns, 16 rows and two thirds
  Pause();
  Xdo("mouseup 1");
  Pause();
  Xdo("click 3");  // an order to the selection
  Pause();
  Xdo("key s");  // a test key: one more enemy ship
  Pause();
  Xdo("keydown alt");  // the map, and its scale
  Pause();
  Xdo("key Prior");
  Pause();
  Xdo("keyup alt");
  Pause();
  Xdo("key F12");
  ASSERT_TRUE(
      WaitFor([&] { return fs::exists(dir_ / "kestrom-0001.png"); }, std::chrono::seconds(5)));
  Pause();
  Xdo("key Escape");
  std::optional<int> code = WaitExit(game_, std::chrono::seconds(15));
  ASSERT_TRUE(code) << "the game did not end on Esc";
  EXPECT_EQ(*code, 0) << fixture::ReadText(dir_ / "err.txt");

  // The start log from its first line to the shutdown's last, and the closing text.
  std::vector<std::string> log = fixture::Lines(fixture::ReadText(dir_ / "kestrom.log"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Init SinTable...");
  EXPECT_EQ(log.back(), "setting textmode...");
  EXPECT_TRUE(fs::exists(dir_ / "errors.log"));
  EXPECT_EQ(fixture::Lines(fixture::ReadText(dir_ / "out.txt")), kClosingText);

  // The screenshot is the game's screen: the panel shows the background
  // picture's colour 3 in the colours of game2.pal.
  IndexedPng shot;
  ASSERT_TRUE(ReadIndexedPng(dir_ / "kestrom-0001.png", shot));
  ASSERT_EQ(shot.Width, 320);
  ASSERT_EQ(shot.Height, 200);
  ASSERT_EQ(shot.Palette.size(), 256u);
  for (int y = 0; y < 160; ++y) {
    for (int x = 280; x < 320; ++x)
      ASSERT_EQ(shot.Pixels[static_cast<size_t>(y * 320 + x)], 3) << x << ", " << y;
  }
  // The fixture's palette gives colour i the components i, 3i and 7i (mod 64).
  EXPECT_EQ(shot.Palette[3].red, WidenColour(3));
  EXPECT_EQ(shot.Palette[3].green, WidenColour(9));
  EXPECT_EQ(shot.Palette[3].blue, WidenColour(21));
  EXPECT_EQ(shot.Palette[21].green, WidenColour(63));
  EXPECT_EQ(shot.Palette[21].green, 255);

  // The recording holds what the player did, frame by frame.
  std::string text = fixture::ReadText(dir_ / "rec.txt");
  Script rec;
  std::string error;
  ASSERT_TRUE(ParseScript(text, rec, error)) << error;
  ASSERT_TRUE(rec.Seed);
  std::vector<std::string> lines;
  for (const ScriptEvent& e : rec.Events) {
    std::string line = FormatScriptEvent(e);
    lines.push_back(line.substr(line.find(' ') + 1));
  }
  std::vector<std::string> mouse;
  std::vector<std::string> rest;
  for (const std::string& l : lines)
    (l.starts_with("mouse") ? mouse : rest).push_back(l);
  ASSERT_FALSE(mouse.empty());
  EXPECT_EQ(mouse.front(), "mouse 160 100");  // the middle of the picture
  EXPECT_EQ(mouse.back(), "mouse 150 96");
  EXPECT_EQ(rest,
            (std::vector<std::string>{"press left", "release left", "press right", "release right",
                                      "key s", "press alt", "key pgup", "release alt", "key esc"}));

  std::smatch shotLine;
  ASSERT_TRUE(std::regex_search(text, shotLine,
                                std::regex("# screenshot kestrom-0001.png shows frame (\\d+)")));
  std::smatch framesLine;
  ASSERT_TRUE(std::regex_search(text, framesLine, std::regex("# frames (\\d+)")));
  EXPECT_EQ(std::stoul(framesLine[1]), rec.Events.back().Frame);  // Esc's frame is the last

  // Replayed headless on the same data, the battle comes to the same screen.
  fs::path replay = fixture::TempDir("desktop-replay");
  fixture::WriteData(replay);
  fs::path dump = replay / "screen.raw";
  fixture::RunResult r =
      fixture::RunHeadless({"--data", replay.string(), "--script", (dir_ / "rec.txt").string(),
                            "--dump", std::string(shotLine[1]) + ":" + dump.string()});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(fixture::Lines(r.Out), kClosingText);
  EXPECT_EQ(fixture::ReadText(replay / "kestrom.log"), fixture::ReadText(dir_ / "kestrom.log"));
  std::vector<uint8_t> screen = fixture::ReadBytes(dump);
  ASSERT_EQ(screen.size(), 64000u);
  EXPECT_EQ(DifferingOutsideTheClockLines(screen, shot.Pixels), 0);
}

TEST_F(DesktopGame, TheFirstMovementPlacesTheCursorWithoutAClickAndTheViewStopsScrolling) {
  fixture::WriteData(dir_);
  Xdo("mousemove 0 0");  // away from where the window opens
  StartGame({"KESTROM_SCALE=2", "KESTROM_RECORD=rec.txt"});
  std::string window = GameWindow();
  ASSERT_FALSE(window.empty());
  // The focus captures the mouse, as a window manager gives it to a new
  // window. The game's cursor starts on the bottom row: the view scrolls down.
  Xdo("windowfocus --sync " + window);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  // The first movement, no click: 99 rows up, to the middle of the picture.
  Xdo("mousemove_relative -- 0 -238");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  // Released, the host pointer over the picture places the game's cursor.
  // A host key sends the recording so far to its file: once Ctrl is there,
  // the window has taken Ctrl+F10, and the pointer is the host's.
  Xdo("key ctrl+F10");
  ASSERT_TRUE(xsession::WaitFor(
      [&] { return fixture::ReadText(dir_ / "rec.txt").find("press ctrl") != std::string::npos; },
      std::chrono::seconds(10)))
      << "the window never took Ctrl+F10";
  Pause();
  Xdo("mousemove --window " + window + " 100 120");  // column 50, row 50
  Pause();
  kill(game_, SIGTERM);
  std::optional<int> code = WaitExit(game_, std::chrono::seconds(10));
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0) << fixture::ReadText(dir_ / "err.txt");

  Script rec;
  std::string error;
  ASSERT_TRUE(ParseScript(fixture::ReadText(dir_ / "rec.txt"), rec, error)) << error;
  EXPECT_EQ(EventsBesidesMotion(rec), (std::vector<std::string>{"press ctrl", "release ctrl"}))
      << "no click, no key";
  const uint32_t placed = FrameOfMouseAt(rec, "160 100");
  ASSERT_GT(placed, 2u) << "the cursor never came to the middle of the picture:\n"
                        << fixture::ReadText(dir_ / "rec.txt");
  const uint32_t last = rec.Events.empty() ? 0 : rec.Events.back().Frame;
  std::smatch frames;
  std::string text = fixture::ReadText(dir_ / "rec.txt");
  ASSERT_TRUE(std::regex_search(text, frames, std::regex("# frames (\\d+)")));
  const uint32_t end = static_cast<uint32_t>(std::stoul(frames[1]));
  ASSERT_GT(end, placed + 10) << "last event in frame " << last;

  // Replayed headless: scrolling until the cursor came, still from then on.
  fs::path replay = fixture::TempDir("desktop-first-move");
  fixture::WriteData(replay);
  auto state = [&](uint32_t frame) { return replay / ("state" + std::to_string(frame) + ".json"); };
  // The recording ends where the game was terminated; the replay ends just after.
  std::vector<std::string> args = {"--data",   replay.string(),
                                   "--script", (dir_ / "rec.txt").string(),
                                   "--frames", std::to_string(end + 1)};
  for (uint32_t f : {placed - 1, placed, end}) {
    args.push_back("--state");
    args.push_back(std::to_string(f) + ":" + state(f).string());
  }
  fixture::RunResult r = fixture::RunHeadless(args);
  ASSERT_EQ(r.Code, 0) << r.Err;
  Json before = Json::parse(fixture::ReadText(state(placed - 1)));
  Json at = Json::parse(fixture::ReadText(state(placed)));
  Json after = Json::parse(fixture::ReadText(state(end)));
  EXPECT_EQ(before.at("mouse").at("y").get<int64_t>(), 199);
  EXPECT_GT(before.at("ViewY").get<int64_t>(), 0) << "the view scrolled down";
  EXPECT_EQ(at.at("mouse").at("x").get<int64_t>(), 160);
  EXPECT_EQ(at.at("mouse").at("y").get<int64_t>(), 100);
  EXPECT_EQ(after.at("mouse").at("x").get<int64_t>(), 50);
  EXPECT_EQ(after.at("mouse").at("y").get<int64_t>(), 50);
  EXPECT_EQ(after.at("ViewX").get<int64_t>(), at.at("ViewX").get<int64_t>());
  EXPECT_EQ(after.at("ViewY").get<int64_t>(), at.at("ViewY").get<int64_t>())
      << "the view stopped scrolling";
}

TEST_F(DesktopGame, PauseHelpTitleAndGroupsAndTheReplayIsAsIfNoPauseHadBeen) {
  fixture::WriteData(dir_);
  Xdo("mousemove 0 0");
  StartGame({"KESTROM_SCALE=1", "KESTROM_RECORD=rec.txt"});
  std::string window = GameWindow();
  ASSERT_FALSE(window.empty());
  Xdo("windowfocus --sync " + window);
  EXPECT_TRUE(TitleHas(window, "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 F1 help"))
      << Title(window);

  // F9 freezes the picture, with the banner over it; the title says so.
  const size_t kShownBytes = 320 * 240 * 3;
  auto pixel = [](const std::vector<uint8_t>& shown, int x, int y) {
    size_t i = static_cast<size_t>((y * 320 + x) * 3);
    return std::vector<int>{shown[i], shown[i + 1], shown[i + 2]};
  };
  Xdo("key F9");
  EXPECT_TRUE(TitleHas(window, "\u2014 paused")) << Title(window);
  std::vector<uint8_t> paused1 = Shown(window);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::vector<uint8_t> paused2 = Shown(window);
  ASSERT_EQ(paused1.size(), kShownBytes);
  EXPECT_TRUE(paused1 == paused2) << "the picture changed while paused";
  EXPECT_EQ(pixel(paused2, 2, 120), (std::vector<int>{16, 20, 36})) << "the banner's band";
  Xdo("key F12");  // a screenshot while paused: the game alone
  ASSERT_TRUE(
      WaitFor([&] { return fs::exists(dir_ / "kestrom-0001.png"); }, std::chrono::seconds(5)));
  Xdo("key F9");
  Pause();
  EXPECT_EQ(Title(window).find("paused"), std::string::npos) << Title(window);
  std::vector<uint8_t> running = Shown(window);
  EXPECT_FALSE(running == paused2) << "the game runs again";
  EXPECT_NE(pixel(running, 2, 120), (std::vector<int>{16, 20, 36}));

  // F1 shows the card over the paused game; a key closes it and reaches nothing else.
  Xdo("key F1");
  Pause();
  EXPECT_EQ(pixel(Shown(window), 10, 120), (std::vector<int>{120, 140, 190}))
      << "the card's left border";
  EXPECT_TRUE(TitleHas(window, "paused"));
  Xdo("key s");  // the test key for one more enemy ship: not this time
  Pause();
  EXPECT_NE(pixel(Shown(window), 10, 120), (std::vector<int>{120, 140, 190}));
  EXPECT_EQ(Title(window).find("F1 help"), std::string::npos) << "the card has been seen";

  // "1", then Shift+"2": groups 1 and 2.
  Xdo("key 1");
  Xdo("key shift+2");
  Pause();
  Xdo("key F12");
  ASSERT_TRUE(
      WaitFor([&] { return fs::exists(dir_ / "kestrom-0002.png"); }, std::chrono::seconds(5)));
  Xdo("key Escape");
  std::optional<int> code = WaitExit(game_, std::chrono::seconds(15));
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0) << fixture::ReadText(dir_ / "err.txt");
  EXPECT_EQ(fixture::Lines(fixture::ReadText(dir_ / "out.txt")), kClosingText);

  // The recording has the game's keys only, and no frames while paused.
  std::string text = fixture::ReadText(dir_ / "rec.txt");
  Script rec;
  std::string error;
  ASSERT_TRUE(ParseScript(text, rec, error)) << error;
  EXPECT_EQ(EventsBesidesMotion(rec), (std::vector<std::string>{"key 1", "press shift", "key 2",
                                                                "release shift", "key esc"}));
  std::vector<uint32_t> shotFrames;
  const std::regex shotLine("# screenshot kestrom-000\\d.png shows frame (\\d+)");
  for (std::sregex_iterator it(text.begin(), text.end(), shotLine), none; it != none; ++it)
    shotFrames.push_back(static_cast<uint32_t>(std::stoul((*it)[1])));
  ASSERT_EQ(shotFrames.size(), 2u);
  const uint32_t end = rec.Events.back().Frame;

  // Replayed headless, the same screens, and groups 1 and 2 selected.
  fs::path replay = fixture::TempDir("desktop-pause-replay");
  fixture::WriteData(replay);
  fixture::RunResult r = fixture::RunHeadless(
      {"--data", replay.string(), "--script", (dir_ / "rec.txt").string(), "--dump",
       std::to_string(shotFrames[0]) + ":" + (replay / "shot1.raw").string(), "--dump",
       std::to_string(shotFrames[1]) + ":" + (replay / "shot2.raw").string(), "--state",
       std::to_string(end) + ":" + (replay / "end.json").string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  for (int n = 1; n <= 2; ++n) {
    IndexedPng shot;
    ASSERT_TRUE(ReadIndexedPng(dir_ / ("kestrom-000" + std::to_string(n) + ".png"), shot));
    std::vector<uint8_t> screen =
        fixture::ReadBytes(replay / ("shot" + std::to_string(n) + ".raw"));
    ASSERT_EQ(screen.size(), 64000u);
    EXPECT_EQ(DifferingOutsideTheClockLines(screen, shot.Pixels), 0) << "screenshot " << n;
  }
  Json state = Json::parse(fixture::ReadText(replay / "end.json"));
  int selected[3] = {};
  const Json& crafts = state.at("crafts");
  for (size_t i = 0; i < crafts.size(); ++i) {
    const Json& c = crafts.at(i);
    if (c.at("Side").get<int64_t>() != 1) continue;
    const bool inGroups = c.at("Group").get<int64_t>() == 1 || c.at("Group").get<int64_t>() == 2;
    EXPECT_EQ(c.at("Selected").get<int64_t>() == 2, inGroups)
        << "craft " << c.at("index").get<int64_t>();
    if (inGroups && c.at("Selected").get<int64_t>() == 2) ++selected[c.at("Group").get<int64_t>()];
  }
  EXPECT_GT(selected[1], 0);
  EXPECT_GT(selected[2], 0);
}

TEST_F(DesktopGame, AKilledSessionsRecordingKeepsAllButItsLastSecond) {
  using Clock = std::chrono::steady_clock;
  fixture::WriteData(dir_);
  ASSERT_NO_FATAL_FAILURE(StartRecordingAndCapture(2));
  const auto shotAsked = Clock::now();
  Xdo("key F12");
  ASSERT_TRUE(
      WaitFor([&] { return fs::exists(dir_ / "kestrom-0001.png"); }, std::chrono::seconds(5)));
  std::smatch shotLine;
  std::string atShot = fixture::ReadText(dir_ / "rec.txt");
  ASSERT_TRUE(std::regex_search(atShot, shotLine,
                                std::regex("# screenshot kestrom-0001.png shows frame (\\d+)")));
  const std::string shotFrame = shotLine[1];

  // The player moves the mouse one column to the right, again and again, and
  // never touches a host key; the game is killed in the middle of it.
  std::vector<Clock::time_point> moves;
  const auto killAt = Clock::now() + std::chrono::seconds(3);
  while (Clock::now() < killAt) {
    Xdo("mousemove_relative -- 2 0");
    moves.push_back(Clock::now());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(game_, SIGKILL);
  const auto killed = Clock::now();
  EXPECT_EQ(WaitExit(game_, std::chrono::seconds(5)), 128 + SIGKILL);

  // Every move made more than a second (and a little slack) before the kill is in the file.
  const auto safe = killed - std::chrono::milliseconds(1300);
  const int mustHave =
      static_cast<int>(std::count_if(moves.begin(), moves.end(), [&](auto t) { return t < safe; }));
  ASSERT_GT(mustHave, 20);
  const std::string text = fixture::ReadText(dir_ / "rec.txt");
  Script rec;
  std::string error;
  ASSERT_TRUE(ParseScript(text, rec, error)) << error;
  EXPECT_EQ(rec.Warning, "");  // the file ends at a whole line
  ASSERT_FALSE(rec.Events.empty());
  const ScriptEvent& last = rec.Events.back();
  ASSERT_EQ(last.Action, ScriptAction::Mouse);
  EXPECT_GE(last.X, 160 + mustHave) << moves.size() << " moves, the last at frame " << last.Frame;
  EXPECT_LE(last.X, 160 + static_cast<int>(moves.size()));
  EXPECT_EQ(last.Y, 100);
  // The game shows at most two frames per tick: when it was killed it had
  // reached no further than this, and the recording holds input to within
  // about a second of it.
  const double seconds = std::chrono::duration<double>(killed - shotAsked).count();
  const uint32_t reachedAtMost = static_cast<uint32_t>(std::stoul(shotFrame)) + 4 +
                                 static_cast<uint32_t>(seconds * 2 * 1193182.0 / 65536.0);
  EXPECT_LE(last.Frame, reachedAtMost);
  EXPECT_GE(last.Frame + 55, reachedAtMost) << "the last recorded move, frame " << last.Frame;

  // Replayed headless, it comes to the screen of the screenshot and runs on
  // through the last recorded move; and so does a copy cut off mid-way
  // through its last line, as a crash in the middle of a write leaves it.
  fs::path replay = fixture::TempDir("desktop-killed-replay");
  fixture::WriteData(replay);
  std::string whole = text;
  while (!whole.empty() && whole.back() == '\n')
    whole.pop_back();
  const size_t lastLine = whole.rfind('\n') + 1;
  fixture::WriteText(replay / "cut.txt", text.substr(0, lastLine + (text.size() - lastLine) / 2));
  const std::vector<uint8_t> shot = [&] {
    IndexedPng png;
    EXPECT_TRUE(ReadIndexedPng(dir_ / "kestrom-0001.png", png));
    return png.Pixels;
  }();
  for (const fs::path& script : {dir_ / "rec.txt", replay / "cut.txt"}) {
    const std::string end = std::to_string(last.Frame + 1);
    fixture::RunResult r =
        fixture::RunHeadless({"--data", replay.string(), "--script", script.string(), "--frames",
                              end, "--dump", shotFrame + ":" + (replay / "shot.raw").string()});
    ASSERT_EQ(r.Code, 0) << script << ": " << r.Err;
    EXPECT_EQ(r.Err.find("cut off; read up to line") != std::string::npos,
              script.filename() == "cut.txt")
        << r.Err;
    EXPECT_EQ(fixture::Lines(r.Out), kClosingText);
    EXPECT_EQ(DifferingOutsideTheClockLines(fixture::ReadBytes(replay / "shot.raw"), shot), 0)
        << script;
  }
}

TEST_F(DesktopGame, ShiftF12RecordsTheScreenAsAnAnimatedGif) {
  fixture::WriteData(dir_);
  fixture::WriteText(dir_ / "kestrom-0001.gif", "someone else's");
  ASSERT_NO_FATAL_FAILURE(StartRecordingAndCapture(1));
  Xdo("key shift+F12");
  for (int i = 0; i < 8; ++i) {
    Xdo("mousemove_relative -- -3 -2");
    Pause();
  }
  Xdo("key shift+F12");
  Pause();
  Xdo("key Escape");
  std::optional<int> code = WaitExit(game_, std::chrono::seconds(15));
  ASSERT_TRUE(code) << "the game did not end on Esc";
  EXPECT_EQ(*code, 0) << fixture::ReadText(dir_ / "err.txt");
  EXPECT_EQ(fixture::ReadText(dir_ / "kestrom-0001.gif"), "someone else's");
  const std::string err = fixture::ReadText(dir_ / "err.txt");
  EXPECT_NE(err.find("kestrom: recording " + (dir_ / "kestrom-0002.gif").string()),
            std::string::npos)
      << err;

  // The host key never reached the game: Shift did, as the player held it.
  const std::string text = fixture::ReadText(dir_ / "rec.txt");
  Script rec;
  std::string error;
  ASSERT_TRUE(ParseScript(text, rec, error)) << error;
  std::vector<std::string> keys;
  for (const ScriptEvent& e : rec.Events) {
    if (e.Action != ScriptAction::Mouse)
      keys.push_back(FormatScriptEvent(e).substr(FormatScriptEvent(e).find(' ') + 1));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"press shift", "release shift", "press shift",
                                            "release shift", "key esc"}));

  // The pictures are the game's screens of consecutive frames, as the
  // recording replayed headless shows them.
  const gif::Animation shown = gif::Read(dir_ / "kestrom-0002.gif");
  ASSERT_GT(shown.Pictures.size(), 36u) << "two seconds of the game";
  EXPECT_TRUE(shown.Loops);
  EXPECT_FALSE(shown.Pictures.front().Pixels == shown.Pictures.back().Pixels) << "the cursor moved";
  fs::path replay = fixture::TempDir("desktop-gif-replay");
  fixture::WriteData(replay);
  const std::string last = std::to_string(rec.Events.back().Frame);
  fixture::RunResult r =
      fixture::RunHeadless({"--data", replay.string(), "--script", (dir_ / "rec.txt").string(),
                            "--gif", "1-" + last + ":" + (replay / "all.gif").string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const gif::Animation all = gif::Read(replay / "all.gif");
  // The one place among the frames where the pictures begin (the first
  // screens may repeat, the run of them not).
  const std::vector<size_t> starts = desktop::WhereTheRunsBegin(shown, all);
  EXPECT_EQ(starts.size(), 1u) << "the pictures are no run of consecutive frames of the replay";
}

TEST_F(DesktopGame, TerminationEndsTheGameTheWayEscDoes) {
  fixture::WriteData(dir_);
  StartGame({"KESTROM_SCALE=1"});
  ASSERT_FALSE(GameWindow().empty());
  Pause();
  kill(game_, SIGTERM);
  std::optional<int> code = WaitExit(game_, std::chrono::seconds(10));
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(fixture::Lines(fixture::ReadText(dir_ / "out.txt")), kClosingText);
  std::vector<std::string> log = fixture::Lines(fixture::ReadText(dir_ / "kestrom.log"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "setting textmode...");
}

TEST(DesktopGameWithoutDisplay, SaysSoInOneLineAndWritesNothing) {
  fs::path dir = fixture::TempDir("desktop-no-display");
  fixture::WriteData(dir);
  fs::path runtime = dir / "runtime";
  fs::create_directories(runtime);
  std::string cmd = "cd '" + dir.string() +
                    "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR='" + runtime.string() +
                    "' '" + KESTROM_GAME_PATH + "' >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::vector<std::string> err = fixture::Lines(fixture::ReadText(dir / "err.txt"));
  ASSERT_EQ(err.size(), 1u);
  EXPECT_TRUE(err[0].starts_with("kestrom: no display to open")) << err[0];
  EXPECT_EQ(fixture::ReadText(dir / "out.txt"), "");
  EXPECT_FALSE(fs::exists(dir / "kestrom.log"));
  EXPECT_FALSE(fs::exists(dir / "errors.log"));
}

}  // namespace
