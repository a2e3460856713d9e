/*
 * Runs the game as a child process on a private X server and gives the tests the means to check
 * its screens. SetUp brings up the display and a fresh directory, StartGame launches the game
 * there and keeps its pid in game_, and TearDown uses that pid to end a game still running. The
 * free functions work apart from the fixture: they turn a screenshot into raw palette indices,
 * compare 320x200 screens and find one animation inside another.
 */
#include "desktop_game.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <thread>

#include "support/fixture.h"

namespace desktop {

namespace fs = std::filesystem;

using xsession::Spawn;
using xsession::WaitExit;
using xsession::WaitFor;

// False for a file that won't open, is not 8-bit palette or fails while decoding; out may then be
// partly filled.
bool ReadIndexedPng(const fs::path& path, IndexedPng& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  // libpng reports errors by jumping back here with a nonzero value, which skips the reading and
  // falls through to the cleanup.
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
      // Copied, because the palette belongs to info and goes with it below.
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

int DifferingOutsideTheClockLines(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int differing = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Only columns 0..279 are left out: 280 * 16 = 4480 of the 64000 pixels. The panel to the
      // right is compared in every row.
      if (y < 16 && x < 280) continue;
      size_t i = static_cast<size_t>(y * 320 + x);
      if (a.at(i) != b.at(i)) ++differing;
    }
  }
  return differing;
}

std::vector<size_t> WhereTheRunsBegin(const gif::Animation& shown, const gif::Animation& all) {
  auto same = [&](size_t picture, size_t frame) {
    const Page& a = shown.Pictures[picture].Pixels;
    const Page& b = all.Pictures[frame].Pixels;
    return DifferingOutsideTheClockLines({a.begin(), a.end()}, {b.begin(), b.end()}) == 0 &&
           shown.Pictures[picture].Palette == all.Pictures[frame].Palette;
  };
  std::vector<size_t> starts;
  // Adding to first, rather than subtracting the unsigned sizes, gives no starts when shown is the
  // longer. With 3 pictures in 5, first runs over 0, 1 and 2.
  for (size_t first = 0; first + shown.Pictures.size() <= all.Pictures.size(); ++first) {
    size_t i = 0;
    while (i < shown.Pictures.size() && same(i, first + i))
      ++i;
    if (i == shown.Pictures.size()) starts.push_back(first);
  }
  return starts;
}

// The header's extern gives this const external linkage, so the tests can share it.
const std::vector<std::string> kClosingText = {"Kestrom - a space battle by the Kestrom Team",
                                               "bugs:", "", "selten Gleitkommafehler"};

void DesktopGame::SetUp() {
  if (!xsession::OnPath("import"))
    GTEST_SKIP()
        << "the desktop game's tests need ImageMagick's import (apt-get install imagemagick)";
  std::string problem = x_.Start();
  if (!problem.empty()) GTEST_SKIP() << problem;
  dir_ = fixture::TempDir("desktop-game");
}

void DesktopGame::TearDown() {
  // A skipped SetUp still leads here with game_ at -1, and kill(-1) would signal every process it
  // may.
  if (game_ > 0 && !WaitExit(game_, std::chrono::milliseconds(0))) {
    kill(game_, SIGKILL);
    waitpid(game_, nullptr, 0);
  }
}

void DesktopGame::Pause() {
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
}

pid_t DesktopGame::StartGame(const std::vector<std::string>& env,
                             const std::vector<std::string>& args) {
  // The test machine has no sound card: SDL's silent driver, unless a test asks for another.
  std::vector<std::string> all = {"DISPLAY=" + x_.Display(), "SDL_AUDIODRIVER=dummy"};
  all.insert(all.end(), env.begin(), env.end());
  std::vector<std::string> line = {KESTROM_GAME_PATH};
  line.insert(line.end(), args.begin(), args.end());
  // Relative names such as rec.txt land in dir_, the working directory.
  game_ = Spawn(line, all, dir_, dir_ / "out.txt", dir_ / "err.txt");
  return game_;
}

void DesktopGame::StartRecordingAndCapture(int scale) {
  StartGame({"KESTROM_SCALE=" + std::to_string(scale), "KESTROM_RECORD=rec.txt"});
  std::string window = GameWindow();
  ASSERT_FALSE(window.empty()) << "no window titled Kestrom appeared";
  // The window is 320x240 times the scale, so at scale 2 the middle is (320, 240).
  Xdo("mousemove --window " + window + " " + std::to_string(160 * scale) + " " +
      std::to_string(120 * scale));
  Pause();
  Xdo("windowfocus --sync " + window);
  Pause();
}

// On a timeout the title comes back too, lacking some part, so callers must check it.
std::string DesktopGame::WaitForTitle(const std::string& window,
                                      const std::vector<std::string>& parts,
                                      std::chrono::milliseconds limit) {
  std::string title;
  WaitFor(
      [&] {
        title = Title(window);
        for (const std::string& p : parts) {
          if (title.find(p) == std::string::npos) return false;
        }
        return true;
      },
      limit);
  return title;
}

std::optional<uint32_t> TitleFrame(const std::string& title) {
  std::smatch m;
  // "frame 3021" gives 3021; "frames 3021" does not match.
  if (!std::regex_search(title, m, std::regex("frame (\\d+)"))) return std::nullopt;
  return static_cast<uint32_t>(std::stoul(m[1]));
}

}  // namespace desktop
