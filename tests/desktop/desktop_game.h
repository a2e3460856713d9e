// What the tests of the game in a real window share: the game started under
// Xvfb in a directory of its own, its window, its screenshots read back, and
// its screens compared with the headless runner's.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/gif_reader.h"
#include "x_session.h"

namespace desktop {

struct IndexedPng {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
  std::vector<png_color> Palette;
};

// Reads an 8-bit palette PNG as it is stored: indices and palette.
bool ReadIndexedPng(const std::filesystem::path& path, IndexedPng& out);

// The pixels in which two screens differ, leaving out the first two overlay
// lines (rows 0..15 of the play area): the spare time and the frame rate,
// which only a real clock gives.
int DifferingOutsideTheClockLines(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// The pictures of an animation are a run of consecutive pictures of another,
// each the same outside the clock lines, colours included: the places in all
// where such a run begins.
std::vector<size_t> WhereTheRunsBegin(const gif::Animation& shown, const gif::Animation& all);

extern const std::vector<std::string> kClosingText;

class DesktopGame : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Xdo(const std::string& args) { return x_.Xdo(args); }
  void Pause();

  pid_t StartGame(const std::vector<std::string>& env, const std::vector<std::string>& args = {});

  // Starts the game recording into rec.txt at a scale, with the host pointer
  // in the middle of the window when it gets the focus: the mouse is captured
  // with the game's cursor at (160, 100).
  void StartRecordingAndCapture(int scale);

  // The game's window, once it is shown.
  std::string GameWindow() { return x_.Window("^Kestrom"); }
  std::string Title(const std::string& window) { return x_.Title(window); }
  std::vector<uint8_t> Shown(const std::string& window) { return x_.Shown(window); }
  bool TitleHas(const std::string& window, const std::string& part) {
    return xsession::WaitFor([&] { return Title(window).find(part) != std::string::npos; },
                             std::chrono::seconds(3));
  }
  // Waits until the window's title holds every part; the last title read.
  std::string WaitForTitle(const std::string& window, const std::vector<std::string>& parts,
                           std::chrono::milliseconds limit = std::chrono::seconds(20));

  xsession::XServer x_;
  std::filesystem::path dir_;
  pid_t game_ = -1;
};

// The frame a replay's title shows ("... frame 3021 ..."); none without one.
std::optional<uint32_t> TitleFrame(const std::string& title);

}  // namespace desktop
