// The host's message line in the real window under Xvfb: after F12 the
// window shows the game's screen with the line "Screenshot PATH saved" along
// its bottom (and the pause banner), exactly as the session draws it, while
// the screenshot itself holds the game's screen alone; after Shift+F12 the
// GIF's line and its mark. The window's pictures are kept as
// window-message.png and window-gif.png in the test's directory, to be
// looked at.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/session/host_messages.h"
#include "platform/session/host_picture.h"
#include "platform/session/pause.h"
#include "support/fixture.h"
#include "x_session.h"

namespace fs = std::filesystem;

namespace {

using xsession::WaitExit;
using xsession::WaitFor;

bool ReadPng(const fs::path& path, RgbPicture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  if (image.width != PictureWidth || image.height != PictureHeight) {
    png_image_free(&image);
    return false;
  }
  return png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
}

class WindowMessage : public ::testing::Test {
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
  xsession::XServer x_;
  pid_t game_ = -1;
};

TEST_F(WindowMessage, AfterF12TheWindowShowsTheLineAndTheScreenshotDoesNot) {
  const fs::path dir = fixture::TempDir("window-message");
  fixture::WriteData(dir);
  game_ = xsession::Spawn({KESTROM_GAME_PATH},
                          {"DISPLAY=" + x_.Display(), "KESTROM_SCALE=1", "KESTROM_ASPECT=0",
                           "KESTROM_OWN_SCALING=1", "SDL_RENDER_DRIVER"},
                          dir, dir / "out.txt", dir / "err.txt");
  const std::string window = x_.Window("^Kestrom");
  ASSERT_FALSE(window.empty()) << "no window";
  x_.Xdo("windowfocus --sync " + window);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  x_.Xdo("key F9");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  x_.Xdo("key F12");
  ASSERT_TRUE(
      WaitFor([&] { return fs::exists(dir / "kestrom-0001.png"); }, std::chrono::seconds(5)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  x_.Xdo("windowmove --sync " + window + " 0 0");
  const fs::path shot = dir / "window-message.png";
  const std::string cmd = "DISPLAY=" + x_.Display() + " import -window " + window + " " +
                          shot.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  // The path as the game named it on its error stream.
  const std::string err = fixture::ReadText(dir / "err.txt");
  const std::string said = "kestrom: screenshot ";
  const size_t at = err.find(said);
  ASSERT_NE(at, std::string::npos) << err;
  const std::string path = err.substr(at + said.size(), err.find('\n', at) - at - said.size());
  EXPECT_EQ(fs::path(path), fs::absolute(dir / "kestrom-0001.png"));

  RgbPicture game;
  RgbPicture shown;
  ASSERT_TRUE(ReadPng(dir / "kestrom-0001.png", game));
  ASSERT_TRUE(ReadPng(shot, shown)) << "the window is not 320 x 200";
  RgbPicture expected = game;
  HostMessages messages;
  messages.Say(ScreenshotSavedText(path), 0);
  messages.Draw(expected, 0);
  PauseState paused;
  paused.Paused = true;
  DrawPauseOverlay(paused, expected);
  size_t differing = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    differing += (shown[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF);
  EXPECT_EQ(differing, 0u) << "the window, in " << shot;
  size_t lineInShot = 0;
  for (int y = PictureHeight - 19; y < PictureHeight; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      const size_t i = static_cast<size_t>(y * PictureWidth + x);
      lineInShot += game[i] != shown[i];
    }
  }
  EXPECT_GT(lineInShot, 1000u) << "the screenshot holds the game's screen, not the line";

  // Shift+F12, still paused: the GIF's line, and its mark while it is written.
  x_.Xdo("key shift+F12");
  ASSERT_TRUE(WaitFor(
      [&] {
        return fixture::ReadText(dir / "err.txt").find("kestrom: recording") != std::string::npos;
      },
      std::chrono::seconds(5)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const fs::path gifShot = dir / "window-gif.png";
  const std::string gifCmd = "DISPLAY=" + x_.Display() + " import -window " + window + " " +
                             gifShot.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(gifCmd.c_str()), 0);
  ASSERT_TRUE(ReadPng(gifShot, shown));
  RgbPicture gifExpected = game;
  HostMessages gifMessages;
  gifMessages.Say(GifStartedText(), 0);
  gifMessages.SetGifMark(true);
  gifMessages.Draw(gifExpected, 0);
  DrawPauseOverlay(paused, gifExpected);
  differing = 0;
  for (size_t i = 0; i < gifExpected.size(); ++i)
    differing += (shown[i] & 0xFFFFFF) != (gifExpected[i] & 0xFFFFFF);
  EXPECT_EQ(differing, 0u) << "the window while the GIF is written, in " << gifShot;
  // Two frames with F6, and Shift+F12 ends it: the GIF of two frames.
  x_.Xdo("key F6");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  x_.Xdo("key F6");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  x_.Xdo("key shift+F12");
  ASSERT_TRUE(
      WaitFor([&] { return fs::exists(dir / "kestrom-0001.gif"); }, std::chrono::seconds(5)));

  x_.Xdo("key Escape");
  const std::optional<int> code = WaitExit(game_, std::chrono::seconds(15));
  ASSERT_TRUE(code) << "the game did not end on Esc";
  EXPECT_EQ(*code, 0) << err;
  game_ = -1;
}

}  // namespace
