// The picture in the real window under Xvfb, where SDL draws on the CPU: with
// the game's own scaling and with SDL's renderer, at several scales and both
// shapes, and after the window is resized, the window shows exactly what SDL's
// software renderer draws for the game's screen with the pause banner over it.
// The screen comes from the game's own screenshot (F12) taken while paused;
// the window from ImageMagick's import.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/session/host_messages.h"
#include "platform/session/host_picture.h"
#include "platform/session/layout.h"
#include "platform/session/pause.h"
#include "sdl_reference.h"
#include "support/fixture.h"
#include "x_session.h"

namespace fs = std::filesystem;

namespace {

using xsession::WaitExit;
using xsession::WaitFor;

// The screenshot as the host shows it: 0xFFRRGGBB pixels.
bool ReadScreenshot(const fs::path& path, RgbPicture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  if (image.width != PictureWidth || image.height != PictureHeight) {
    png_image_free(&image);
    return false;
  }
  return png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
}

class WindowPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xsession::OnPath("import")) GTEST_SKIP() << "needs ImageMagick's import";
    std::string problem = x_.Start();
    if (!problem.empty()) GTEST_SKIP() << problem;
  }

  void TearDown() override {
    if (game_ > 0 && !WaitExit(game_, std::chrono::milliseconds(0))) {
      kill(game_, SIGKILL);
      waitpid(game_, nullptr, 0);
    }
  }

  static void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }

  // The window's pixels as 0xRRGGBB, and its size; the window is moved into
  // the screen's corner first, so that all of it can be seen.
  std::vector<uint32_t> Capture(const std::string& window, const fs::path& dir, int& w, int& h) {
    x_.Xdo("windowmove --sync " + window + " 0 0");
    const std::string geometry = x_.Xdo("getwindowgeometry " + window);
    const size_t at = geometry.find("Geometry: ");
    if (at == std::string::npos ||
        std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &w, &h) != 2)
      return {};
    const fs::path raw = dir / "window.rgb";
    const std::string cmd = "DISPLAY=" + x_.Display() + " import -window " + window +
                            " -depth 8 rgb:" + raw.string() + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
    const std::vector<uint8_t> bytes = fixture::ReadBytes(raw);
    if (bytes.size() != static_cast<size_t>(w) * h * 3) return {};
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = uint32_t{bytes[i * 3]} << 16 | uint32_t{bytes[i * 3 + 1]} << 8 | bytes[i * 3 + 2];
    return out;
  }

  xsession::XServer x_;
  pid_t game_ = -1;
};

struct Case {
  int Scale;
  bool Aspect;
  bool Own;
};

TEST_F(WindowPicture, TheWindowShowsWhatSdlsScalingShowsAtEveryScaleAndShape) {
  const Case cases[] = {
      {1, true, true}, {2, true, true}, {3, false, true}, {2, true, false}, {3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.Scale) + (c.Aspect ? " 4:3" : " square") +
                 (c.Own ? ", own scaling" : ", SDL's scaling"));
    const fs::path dir = fixture::TempDir("window-picture");
    fixture::WriteData(dir);
    game_ = xsession::Spawn(
        {KESTROM_GAME_PATH},
        {"DISPLAY=" + x_.Display(), "KESTROM_SCALE=" + std::to_string(c.Scale),
         std::string("KESTROM_ASPECT=") + (c.Aspect ? "1" : "0"),
         std::string("KESTROM_OWN_SCALING=") + (c.Own ? "1" : "0"), "SDL_RENDER_DRIVER"},
        dir, dir / "out.txt", dir / "err.txt");
    const std::string window = x_.Window("^Kestrom");
    ASSERT_FALSE(window.empty()) << "no window";
    x_.Xdo("windowfocus --sync " + window);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // some frames of the battle
    x_.Xdo("key F9");
    Settle();
    x_.Xdo("key F12");
    ASSERT_TRUE(
        WaitFor([&] { return fs::exists(dir / "kestrom-0001.png"); }, std::chrono::seconds(5)));
    // The host's line on the screenshot has gone again (window_message_test.cpp shows it).
    std::this_thread::sleep_for(std::chrono::nanoseconds(MessageShowNs));
    Settle();
    RgbPicture shown;
    ASSERT_TRUE(ReadScreenshot(dir / "kestrom-0001.png", shown));
    PauseState paused;
    paused.Paused = true;
    DrawPauseOverlay(paused, shown);

    // As opened, then resized to a size that fits no whole scale.
    for (bool resized : {false, true}) {
      if (resized) {
        x_.Xdo("windowsize --sync " + window + " 1001 703");
        Settle();
      }
      int w = 0;
      int h = 0;
      const std::vector<uint32_t> window_pixels = Capture(window, dir, w, h);
      ASSERT_FALSE(window_pixels.empty()) << "no capture of the window";
      if (!resized) {
        const PictureRect size = ScaledPicture(c.Scale, c.Aspect);
        ASSERT_EQ(w, size.W);
        ASSERT_EQ(h, size.H);
      }
      const std::vector<uint32_t> expected =
          SdlDrawn(SDL_PIXELFORMAT_RGB888, w, h, c.Aspect, shown);
      ASSERT_EQ(expected.size(), window_pixels.size());
      size_t differing = 0;
      for (size_t i = 0; i < expected.size(); ++i)
        differing += window_pixels[i] != expected[i];
      EXPECT_EQ(differing, 0u) << w << " x " << h << (resized ? " after resizing" : "");
    }
    x_.Xdo("key Escape");
    const std::optional<int> code = WaitExit(game_, std::chrono::seconds(15));
    ASSERT_TRUE(code) << "the game did not end on Esc";
    EXPECT_EQ(*code, 0) << fixture::ReadText(dir / "err.txt");
    game_ = -1;
  }
}

}  // namespace
