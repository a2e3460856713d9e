// What a new player meets first: the title under a window manager, numbers
// that do not follow the locale, file names that mean the working directory,
// a scale that fits and clear words about the directories.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop_game.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using xsession::RunToEnd;

namespace desktop {
namespace {

// A locale of the player's that writes numbers otherwise than C does (a
// decimal comma): de_DE.UTF-8 when it is installed, else made with
// localedef into a directory of the test's own (LOCPATH), else the UTF-8
// one every system has. The environment entries that select it.
std::vector<std::string> PlayersLocale() {
  if (locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr)) {
    freelocale(l);
    return {"LANG=de_DE.UTF-8"};
  }
  const fs::path sources = "/usr/share/i18n/locales/de_DE";
  if (xsession::OnPath("localedef") && fs::exists(sources)) {
    static const fs::path dir = fixture::TempDir("locale");
    if (fs::exists(dir / "de_DE.UTF-8") ||
        RunToEnd({"localedef", "-i", "de_DE", "-f", "UTF-8", (dir / "de_DE.UTF-8").string()}, {},
                 dir)
                .Code == 0)
      return {"LOCPATH=" + dir.string(), "LANG=de_DE.UTF-8"};
  }
  return {"LANG=C.UTF-8"};
}

class FirstRun : public DesktopGame {
 protected:
  // Starts the game under a locale, shows its window and ends it with Esc;
  // false when it did not end with 0.
  bool PlayAndQuit(const std::vector<std::string>& locale, const std::vector<std::string>& env,
                   const std::vector<std::string>& args = {}) {
    std::vector<std::string> all = {"LC_ALL", "LC_NUMERIC", "LC_CTYPE", "LOCPATH"};
    all.insert(all.end(), locale.begin(), locale.end());
    all.insert(all.end(), env.begin(), env.end());
    StartGame(all, args);
    window_ = GameWindow();
    if (window_.empty()) return false;
    title_ = WaitForTitle(window_, {"your fleet"});
    Pause();
    Xdo("windowfocus --sync " + window_);
    Xdo("key Escape");
    std::optional<int> code = xsession::WaitExit(game_, std::chrono::seconds(20));
    return code && *code == 0;
  }
  std::string Err() { return fixture::ReadText(dir_ / "err.txt"); }

  std::string window_;
  std::string title_;  // once the fleets are counted
};

TEST_F(FirstRun, TheTitleReachesTheWindowManagerInUtf8) {
  if (!xsession::OnPath("openbox") || !xsession::OnPath("xprop"))
    GTEST_SKIP() << "needs openbox and xprop (apt-get install openbox x11-utils)";
  fixture::WriteData(dir_);
  const fs::path wm = fixture::TempDir("openbox");
  pid_t openbox = xsession::Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + x_.Display()}, wm,
                                  wm / "out.txt", wm / "err.txt");
  Pause();
  std::vector<std::string> env = {"LC_ALL", "KESTROM_SCALE=1"};
  for (const std::string& e : PlayersLocale())
    env.push_back(e);
  StartGame(env);
  const std::string window = GameWindow();
  ASSERT_FALSE(window.empty());
  WaitForTitle(window, {"your fleet"});
  xsession::Finished prop = RunToEnd({"xprop", "-id", window, "_NET_WM_NAME", "WM_NAME"},
                                     {"DISPLAY=" + x_.Display(), "LC_ALL=C.UTF-8"}, dir_);
  EXPECT_EQ(prop.Code, 0) << prop.Err;
  EXPECT_NE(prop.Out.find("_NET_WM_NAME(UTF8_STRING) = \"Kestrom \u2014 your fleet "),
            std::string::npos)
      << prop.Out;
  EXPECT_EQ(prop.Out.find("\\302"), std::string::npos) << "no bytes shown as Latin-1: " << prop.Out;
  kill(openbox, SIGTERM);
  waitpid(openbox, nullptr, 0);
}

TEST_F(FirstRun, TheWindowCarriesTheGamesIcon) {
  if (!xsession::OnPath("xprop")) GTEST_SKIP() << "needs xprop (apt-get install x11-utils)";
  fixture::WriteData(dir_);
  StartGame({"KESTROM_SCALE=1"});
  const std::string window = GameWindow();
  ASSERT_FALSE(window.empty());
  xsession::Finished prop =
      RunToEnd({"xprop", "-id", window, "_NET_WM_ICON"}, {"DISPLAY=" + x_.Display()}, dir_);
  EXPECT_EQ(prop.Code, 0) << prop.Err;
  EXPECT_TRUE(prop.Out.starts_with("_NET_WM_ICON(CARDINAL) = \tIcon (64 x 64):")) << prop.Out;
}

TEST_F(FirstRun, NumbersInTheLogAndMessagesDoNotFollowThePlayersLocale) {
  const std::vector<std::string> locale = PlayersLocale();
  const std::string name = locale.back();
  fixture::WriteData(dir_);
  struct Run {
    std::string Err, Out, Log, Title;
  };
  auto run = [&](const std::vector<std::string>& l) {
    fs::remove(dir_ / "kestrom.log");
    EXPECT_TRUE(PlayAndQuit(l, {}, {"--scale", "16"})) << l.back() << ": " << Err();
    return Run{Err(), fixture::ReadText(dir_ / "out.txt"), fixture::ReadText(dir_ / "kestrom.log"),
               title_};
  };
  const Run c = run({"LANG=C"});
  const Run players = run(locale);
  EXPECT_EQ(players.Err, c.Err) << name;
  EXPECT_EQ(players.Out, c.Out) << name;
  EXPECT_EQ(players.Log, c.Log) << name;
  EXPECT_EQ(players.Title, c.Title) << name;
  EXPECT_NE(c.Title.find("your fleet 40"), std::string::npos) << c.Title;
  EXPECT_EQ(fixture::Lines(c.Out), kClosingText);
  EXPECT_FALSE(c.Log.empty());
}

TEST_F(FirstRun, AScaleLargerThanTheDesktopIsTheLargestThatFitsWithALineSayingSo) {
  fixture::WriteData(dir_);
  struct Case {
    std::vector<std::string> Env, Args;
    std::string Line;  // empty: none
    std::string Size;
  };
  const std::string tooLarge =
      "kestrom: scale 16 is larger than the desktop (1280 x 1024) allows; using 4\n";
  const Case cases[] = {
      {{}, {"--scale", "16"}, tooLarge, "1280x960"},
      {{"KESTROM_SCALE=16"}, {}, tooLarge, "1280x960"},
      {{"KESTROM_SCALE=16"}, {"--scale", "2"}, "", "640x480"},
      {{}, {"--scale=4", "--square-pixels"}, "", "1280x800"},
  };
  for (const Case& c : cases) {
    StartGame(c.Env, c.Args);
    const std::string window = GameWindow();
    ASSERT_FALSE(window.empty());
    Pause();
    const std::string geometry = Xdo("getwindowgeometry " + window);
    EXPECT_NE(geometry.find("Geometry: " + c.Size), std::string::npos) << geometry;
    Xdo("windowfocus --sync " + window);
    Xdo("key Escape");
    EXPECT_EQ(xsession::WaitExit(game_, std::chrono::seconds(20)), 0);
    EXPECT_EQ(Err(), c.Line);
  }
}

TEST_F(FirstRun, FileNamesOnTheCommandLineMeanTheWorkingDirectory) {
  // The data and the player's directory are elsewhere; the game is started
  // in a directory of the player's choosing.
  const fs::path data = dir_ / "data";
  const fs::path home = dir_ / "home";
  const fs::path work = dir_ / "work";
  fixture::WriteData(data);
  fs::create_directories(work / "sub");
  const std::vector<std::string> env = {"KESTROM_HOME=" + home.string(), "KESTROM_SCALE=1"};
  std::vector<std::string> line = {KESTROM_GAME_PATH, "--data", "../data", "--record",
                                   "sub/rec1.txt"};
  std::vector<std::string> all = {"DISPLAY=" + x_.Display()};
  all.insert(all.end(), env.begin(), env.end());
  game_ = xsession::Spawn(line, all, work, dir_ / "out.txt", dir_ / "err.txt");
  const std::string window = GameWindow();
  ASSERT_FALSE(window.empty());
  Pause();
  Xdo("windowfocus --sync " + window);
  Xdo("key Escape");
  EXPECT_EQ(xsession::WaitExit(game_, std::chrono::seconds(20)), 0) << Err();
  EXPECT_TRUE(fs::exists(work / "sub" / "rec1.txt"));
  EXPECT_FALSE(fs::exists(home / "sub" / "rec1.txt"));
  EXPECT_TRUE(fs::exists(home / "kestrom.log")) << "the game's own files go to the player's";

  // The same recording replays by its name from the working directory, and
  // one that is not there is named with its full path.
  xsession::Finished missing =
      RunToEnd({KESTROM_GAME_PATH, "--data", data.string(), "--replay", "nothere.txt"}, env, work);
  EXPECT_EQ(missing.Code, 66);
  EXPECT_NE(missing.Err.find((work / "nothere.txt").string()), std::string::npos) << missing.Err;
  EXPECT_EQ(missing.Err.find(home.string()), std::string::npos) << missing.Err;
}

TEST_F(FirstRun, TheDirectoriesAreSaidSoWhenTheyCannotServe) {
  const fs::path data = dir_ / "data";
  fixture::WriteData(data);
  fs::create_directories(dir_ / "empty");
  fixture::WriteText(dir_ / "file", "");

  // A missing data directory is refused before anything starts.
  xsession::Finished missing = RunToEnd({KESTROM_GAME_PATH, "--data", "nowhere"}, {}, dir_);
  EXPECT_EQ(missing.Code, 64);
  EXPECT_TRUE(missing.Err.starts_with("kestrom: --data needs a directory; there is none at " +
                                      (dir_ / "nowhere").string() + "\nusage: kestrom"))
      << missing.Err;
  EXPECT_FALSE(fs::exists(dir_ / "kestrom.log"));

  // A directory without the game's data says where the installed data is.
  StartGame({"KESTROM_HOME=" + (dir_ / "home").string()}, {"--data", "empty"});
  EXPECT_EQ(xsession::WaitExit(game_, std::chrono::seconds(20)), 3);
  const std::vector<std::string> err = fixture::Lines(Err());
  ASSERT_EQ(err.size(), 1u) << Err();
  EXPECT_TRUE(err[0].starts_with("kestrom: " + (dir_ / "empty").string() +
                                 " holds no game data (no game2.pal); the installed data is in /"))
      << err[0];

  // A player's directory that cannot be made: one line, and the game plays.
  EXPECT_TRUE(PlayAndQuit({"LANG=C"},
                          {"KESTROM_HOME=" + (dir_ / "file").string(), "KESTROM_SCALE=1"},
                          {"--data", data.string()}));
  EXPECT_EQ(Err(), "kestrom: cannot keep the player's files in " + (dir_ / "file").string() +
                       ": Not a directory; playing on without logs, screenshots and recordings\n");
  EXPECT_EQ(fixture::Lines(fixture::ReadText(dir_ / "out.txt")), kClosingText);
}

}  // namespace
}  // namespace desktop
