// The window's sound, written by SDL's "disk" audio driver as it plays: a
// replayed fight is heard, and the pause at the replay's end silences it and,
// a second later, closes the device.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <thread>

#include "desktop_game.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

using desktop::DesktopGame;
using xsession::WaitExit;

// The build comparison's battle to frame 150: shots from its first seconds.
std::string ShortBattle() {
  std::istringstream all(
      fixture::ReadText(fs::path(KESTROM_TEST_DIR) / "crossbuild" / "battle.txt"));
  std::string kept, line;
  while (std::getline(all, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("seed") || std::stoi(line) <= 150)
      kept += line + "\n";
  }
  return kept;
}

std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  std::vector<int16_t> s;
  for (size_t i = from; i + 1 < std::min(to, bytes.size()); i += 2)
    s.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return s;
}

size_t Sounding(const std::vector<int16_t>& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](int16_t v) { return v != 0; }));
}

TEST_F(DesktopGame, TheWindowPlaysAFightAndItsPauseSilencesIt) {
  fs::copy(KESTROM_DATA_DIR, dir_,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fixture::WriteText(dir_ / "short.txt", ShortBattle());
  const fs::path audio = dir_ / "audio.raw";
  StartGame({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.string(), "KESTROM_AUTOPAUSE=0"},
            {"--scale", "1", "--replay", "short.txt"});
  const std::string window = GameWindow();
  ASSERT_FALSE(window.empty()) << "no window titled Kestrom appeared";
  const std::string title = WaitForTitle(window, {"end", "paused"});
  ASSERT_NE(title.find("paused"), std::string::npos) << title;
  std::error_code ec;
  const size_t atPause = fs::file_size(audio, ec);
  // A second after the pause the silenced device closes: from then on it
  // plays nothing, so that a paused game takes no time for its sound.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const size_t closed = fs::file_size(audio, ec);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const size_t later = fs::file_size(audio, ec);
  kill(game_, SIGTERM);
  ASSERT_TRUE(WaitExit(game_, std::chrono::seconds(10)));

  const std::vector<uint8_t> bytes = fixture::ReadBytes(audio);
  // Four seconds of fight at 48,000 pairs of 16-bit samples a second.
  const std::vector<int16_t> fight = Samples(bytes, 0, atPause);
  EXPECT_GT(Sounding(fight), size_t{48000}) << "of " << fight.size();
  // Within a frame and the device's buffer of the pause, silence.
  const size_t slack = 4 * (48000 / 18 + 1024);
  const std::vector<int16_t> paused = Samples(bytes, atPause + slack, bytes.size());
  EXPECT_EQ(Sounding(paused), 0u);
  EXPECT_GT(closed, atPause);  // the silence played while the device stood open
  EXPECT_EQ(later, closed);
  EXPECT_EQ(bytes.size(), closed);
}

}  // namespace
