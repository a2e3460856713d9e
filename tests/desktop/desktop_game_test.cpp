// The real game in a real window: kestrom under Xvfb, played with xdotool as
// a player would, then its recording replayed by kestrom-headless.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/png_writer.h"
#include "platform/script.h"
#include "support/fixture.h"
#include "support/json.h"
#include "x_session.h"

namespace fs = std::filesystem;

namespace {

using xsession::Spawn;
using xsession::WaitExit;
using xsession::WaitFor;

struct IndexedPng {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
  std::vector<png_color> Palette;
};

// Reads an 8-bit palette PNG as it is stored: indices and palette.
bool ReadIndexedPng(const fs::path& path, IndexedPng& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
        png_get_bit_depth(png, info) == 8) {
      out.Width = static_cast<int>(png_get_image_width(png, info));
      out.Height = static_cast<int>(png_get_image_height(png, info));
      png_colorp palette = nullptr;
      int count = 0;
      png_get_PLTE(png, info, &palette, &count);
      out.Palette.assign(palette, palette + count);
      out.Pixels.resize(static_cast<size_t>(out.Width * out.Height));
      std::vector<png_bytep> rows;
      for (int y = 0; y < out.Height; ++y)
        rows.push_back(&out.Pixels[static_cast<size_t>(y * out.Width)]);
      png_read_image(png, rows.data());
      ok = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

class DesktopGame : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xsession::OnPath("import"))
      GTEST_SKIP()
          << "the desktop game's tests need ImageMagick's import (apt-get install imagemagick)";
    std::string problem = x_.Start();
    if (!problem.empty()) GTEST_SKIP() << problem;
    dir_ = fixture::TempDir("desktop-game");
  }

  void TearDown() override {
    if (game_ > 0 && !WaitExit(game_, std::chrono::milliseconds(0))) {
      kill(game_, SIGKILL);
      waitpid(game_, nullptr, 0);
    }
  }

  std::string Xdo(const std::string& args) { return x_.Xdo(args); }

  void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }

  pid_t StartGame(const std::vector<std::string>& env, const std::vector<std::string>& args = {}) {
    std::vector<std::string> all = {"DISPLAY=" + x_.Display()};
    all.insert(all.end(), env.begin(), env.end());
    std::vector<std::string> line = {KESTROM_GAME_PATH};
    line.insert(line.end(), args.begin(), args.end());
    game_ = Spawn(line, all, dir_, dir_ / "out.txt", dir_ / "err.txt");
    return game_;
  }

  // The game's window, once it is shown.
  std::string GameWindow() { return x_.Window("^Kestrom"); }

  std::string Title(const std::string& window) { return x_.Title(window); }
  std::vector<uint8_t> Shown(const std::string& window) { return x_.Shown(window); }
  bool TitleHas(const std::string& window, const std::string& part) {
    return WaitFor([&] { return Title(window).find(part) != std::string::npos; },
                   std::chrono::seconds(3));
  }

  xsession::XServer x_;
  fs::path dir_;
  pid_t game_ = -1;
};

const std::vector<std::string> kClosingText = {"Kestrom - a space battle by the Kestrom Team",
                                               "bugs:", "", "selten Gleitkommafehler"};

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

// The pixels in which a screenshot and a screen dump differ, but for the first
// two overlay lines (rows 0..15 of the play area): the spare time and the
// frame rate, which only a real clock gives.
int DifferingPixels(const std::vector<uint8_t>& screen, const std::vector<uint8_t>& shot) {
  int differing = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (y < 16 && x < 280) continue;
      size_t i = static_cast<size_t>(y * 320 + x);
      if (screen[i] != shot[i]) ++differing;
    }
  }
  return differing;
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
  EXPECT_EQ(DifferingPixels(screen, shot.Pixels), 0);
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
  Xdo("key ctrl+F10");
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
  JsonValue before = ParseJson(fixture::ReadText(state(placed - 1)));
  JsonValue at = ParseJson(fixture::ReadText(state(placed)));
  JsonValue after = ParseJson(fixture::ReadText(state(end)));
  EXPECT_EQ(before["mouse"]["y"].Int(), 199);
  EXPECT_GT(before["ViewY"].Int(), 0) << "the view scrolled down";
  EXPECT_EQ(at["mouse"]["x"].Int(), 160);
  EXPECT_EQ(at["mouse"]["y"].Int(), 100);
  EXPECT_EQ(after["mouse"]["x"].Int(), 50);
  EXPECT_EQ(after["mouse"]["y"].Int(), 50);
  EXPECT_EQ(after["ViewX"].Int(), at["ViewX"].Int());
  EXPECT_EQ(after["ViewY"].Int(), at["ViewY"].Int()) << "the view stopped scrolling";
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
    EXPECT_EQ(DifferingPixels(screen, shot.Pixels), 0) << "screenshot " << n;
  }
  JsonValue state = ParseJson(fixture::ReadText(replay / "end.json"));
  int selected[3] = {};
  const JsonValue& crafts = state["crafts"];
  for (size_t i = 0; i < crafts.Size(); ++i) {
    const JsonValue& c = crafts[i];
    if (c["Side"].Int() != 1) continue;
    const bool inGroups = c["Group"].Int() == 1 || c["Group"].Int() == 2;
    EXPECT_EQ(c["Selected"].Int() == 2, inGroups) << "craft " << c["index"].Int();
    if (inGroups && c["Selected"].Int() == 2) ++selected[c["Group"].Int()];
  }
  EXPECT_GT(selected[1], 0);
  EXPECT_GT(selected[2], 0);
}

TEST_F(DesktopGame, AReplayPlaysTheRecordingsInputAndThenThePlayers) {
  fixture::WriteData(dir_);
  const std::vector<std::string> recorded = {"5 key s", "40 mouse 100 100", "60 key f",
                                             "90 press left", "92 release left"};
  std::string script = "seed 4242\n";
  for (const std::string& line : recorded)
    script += line + "\n";
  fixture::WriteText(dir_ / "battle.txt", script);
  StartGame({}, {"--scale", "1", "--replay", "battle.txt", "--record", "again.txt"});
  std::string window = GameWindow();
  ASSERT_FALSE(window.empty());
  Xdo("windowfocus --sync " + window);
  Xdo("key d");  // while the recording plays, the game's keys are the recording's
  // Esc until the game takes it: the first one after the recording's end.
  std::optional<int> code;
  for (int tries = 0; tries < 60 && !code; ++tries) {
    Xdo("key Escape");
    code = WaitExit(game_, std::chrono::milliseconds(500));
  }
  ASSERT_TRUE(code) << "the game did not end on Esc";
  EXPECT_EQ(*code, 0) << fixture::ReadText(dir_ / "err.txt");
  EXPECT_EQ(fixture::Lines(fixture::ReadText(dir_ / "out.txt")), kClosingText);

  // Recorded again, the session is the recording's seed and input, then the
  // player's Esc.
  Script again;
  std::string error;
  ASSERT_TRUE(ParseScript(fixture::ReadText(dir_ / "again.txt"), again, error)) << error;
  EXPECT_EQ(again.Seed, 4242u);
  std::vector<std::string> lines;
  for (const ScriptEvent& e : again.Events)
    lines.push_back(FormatScriptEvent(e));
  ASSERT_EQ(lines.size(), recorded.size() + 1);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end() - 1), recorded);
  EXPECT_TRUE(lines.back().ends_with(" key esc")) << lines.back();
  EXPECT_GT(again.Events.back().Frame, 92u);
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
