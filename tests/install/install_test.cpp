// The installed game as a player meets it: installed into a prefix, the
// prefix moved elsewhere, the programs started from an unrelated read-only
// directory with a home of their own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "install_support.h"
#include "support/fixture.h"
#include "x_session.h"

namespace fs = std::filesystem;
using installed::ClosingText;
using installed::Files;
using xsession::Finished;
using xsession::RunToEnd;

namespace {

class InstalledGame : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fixture::TempDir("installed");
    Finished install = RunToEnd(
        {KESTROM_CMAKE, "--install", KESTROM_BUILD_DIR, "--prefix", (root_ / "first").string()}, {},
        root_);
    ASSERT_EQ(install.Code, 0) << install.Out << install.Err;
    fs::rename(root_ / "first", root_ / "moved");
    prefix_ = root_ / "moved";
    elsewhere_ = root_ / "elsewhere";
    home_ = root_ / "home";
    fs::create_directories(elsewhere_);
    fs::create_directories(home_);
    chmod(elsewhere_.c_str(), 0555);
    installedFiles_ = Files(prefix_);
  }

  void TearDown() override {
    chmod(elsewhere_.c_str(), 0755);
    // The installation is only ever read.
    EXPECT_EQ(Files(prefix_), installedFiles_);
    EXPECT_EQ(Files(elsewhere_), std::vector<std::string>{});
  }

  std::string Program(const std::string& name) const { return (prefix_ / "bin" / name).string(); }
  fs::path PlayerDir() const { return home_ / ".local" / "share" / "kestrom"; }

  // Runs an installed program from the unrelated directory.
  Finished RunInstalled(const std::string& name, const std::vector<std::string>& args,
                        const std::vector<std::string>& env = {}) const {
    std::vector<std::string> all = {Program(name)};
    all.insert(all.end(), args.begin(), args.end());
    return RunToEnd(all, installed::PlayerEnvironment(home_, env), elsewhere_);
  }

  // A recording that presses Esc in frame 3: the desktop game plays three
  // frames and ends, without a window system (SDL's dummy video driver).
  std::vector<std::string> ThreeFramesWithoutWindow() {
    fs::path script = root_ / "esc.txt";
    // The Esc is not the recording's last event, which a replay would leave
    // to the watcher: the replay types it, and the game ends.
    fixture::WriteText(script, "seed 9\n3 key esc\n4 mouse 0 0\n");
    return {"--replay", script.string()};
  }

  fs::path root_;
  fs::path prefix_;
  fs::path elsewhere_;
  fs::path home_;
  std::vector<std::string> installedFiles_;
};

TEST_F(InstalledGame, TheHeadlessRunnerPlaysFromAnywhereAndWritesIntoThePlayersDirectory) {
  const fs::path dump = root_ / "installed.raw";
  Finished r = RunInstalled("kestrom-headless", {"--seed", "11", "--frames", "40", "--arg",
                                                 "VERSION", "--dump", "40:" + dump.string()});
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(fixture::Lines(r.Out), ClosingText());
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(Files(PlayerDir()),
            (std::vector<std::string>{"VERSION.LOG", "errors.log", "kestrom.log"}));
  std::vector<std::string> log = fixture::Lines(fixture::ReadText(PlayerDir() / "kestrom.log"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Init SinTable...");
  EXPECT_EQ(log.back(), "setting textmode...");
  EXPECT_EQ(fixture::ReadText(PlayerDir() / "errors.log"), "");
  EXPECT_EQ(fixture::Lines(fixture::ReadText(PlayerDir() / "VERSION.LOG")).size(), 8u);

  // The installed data is the game's own: the same battle as in the build's data.
  fs::path data = fixture::GameDataCopy("installed-reference");
  fixture::RunResult reference =
      fixture::RunHeadless({"--data", data.string(), "--seed", "11", "--frames", "40", "--dump",
                            "40:" + (data / "screen.raw").string()});
  ASSERT_EQ(reference.Code, 0) << reference.Err;
  EXPECT_EQ(fixture::ReadBytes(dump), fixture::ReadBytes(data / "screen.raw"));
  EXPECT_EQ(fixture::ReadText(PlayerDir() / "kestrom.log"),
            fixture::ReadText(data / "kestrom.log"));
}

TEST_F(InstalledGame, ThePlayersDirectoryComesFromTheOptionTheVariablesOrXdg) {
  struct Case {
    std::vector<std::string> Args;
    std::vector<std::string> Env;
    fs::path Expected;
  };
  const fs::path xdg = root_ / "xdg";
  const fs::path variable = root_ / "variable";
  const fs::path option = root_ / "option";
  const Case cases[] = {
      {{}, {}, PlayerDir()},
      {{}, {"XDG_DATA_HOME=" + xdg.string()}, xdg / "kestrom"},
      {{}, {"XDG_DATA_HOME=relative/xdg"}, PlayerDir()},  // only an absolute one counts
      {{}, {"XDG_DATA_HOME=" + xdg.string(), "KESTROM_HOME=" + variable.string()}, variable},
      {{"--home", option.string()}, {"KESTROM_HOME=" + variable.string()}, option},
  };
  for (const Case& c : cases) {
    for (const fs::path& dir : {PlayerDir(), xdg, variable, option})
      fs::remove_all(dir);
    std::vector<std::string> args = {"--seed", "1", "--frames", "2"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    Finished r = RunInstalled("kestrom-headless", args, c.Env);
    ASSERT_EQ(r.Code, 0) << c.Expected << ": " << r.Err;
    EXPECT_EQ(Files(c.Expected), (std::vector<std::string>{"errors.log", "kestrom.log"}))
        << c.Expected;
  }
}

TEST_F(InstalledGame, APlayersOwnFileReplacesTheShippedOne) {
  auto panelColour = [&](const std::string& name) {
    const fs::path dump = root_ / (name + ".raw");
    Finished r = RunInstalled("kestrom-headless",
                              {"--seed", "2", "--frames", "2", "--dump", "2:" + dump.string()});
    EXPECT_EQ(r.Code, 0) << r.Err;
    std::vector<uint8_t> screen = fixture::ReadBytes(dump);
    return screen.size() == 64000u ? screen[100 * 320 + 300] : -1;
  };
  const int shipped = panelColour("shipped");
  ASSERT_NE(shipped, -1);
  ASSERT_NE(shipped, 7);
  // The player's own background, its name in other letters than the game asks for.
  fixture::WriteBytes(PlayerDir() / "EP" / "BgPic.EP", fixture::SolidEp(320, 200, 7));
  EXPECT_EQ(panelColour("own"), 7);
}

TEST_F(InstalledGame, AMissingDataDirectoryGivesTheGamesLineAndNamesTheFile) {
  const fs::path nowhere = root_ / "nowhere";
  // The game's own line, as in a directory without the data.
  fs::path empty = fixture::TempDir("no-data");
  fixture::RunResult dos = fixture::RunHeadless({"--data", empty.string(), "--frames", "1"});
  ASSERT_EQ(dos.Code, 3);
  ASSERT_EQ(dos.Out, "Runtime error 003 at 0005:0200.\n");

  const std::string where =
      " (looked in " + PlayerDir().string() + " and " + nowhere.string() + ")";
  Finished headless =
      RunInstalled("kestrom-headless", {"--frames", "1"}, {"KESTROM_DATA=" + nowhere.string()});
  EXPECT_EQ(headless.Code, 3);
  EXPECT_EQ(headless.Out, dos.Out);
  EXPECT_EQ(headless.Err,
            "kestrom-headless: cannot open ep\\dir.dat: No such file or directory" + where + "\n");

  // The desktop game refuses a --data that is no directory before anything
  // starts, and says of one without the data where the installed data is.
  fs::remove(PlayerDir() / "kestrom.log");
  Finished refused =
      RunInstalled("kestrom", {"--data", nowhere.string()}, {"SDL_VIDEODRIVER=dummy"});
  EXPECT_EQ(refused.Code, 64);
  EXPECT_TRUE(refused.Err.starts_with("kestrom: --data needs a directory; there is none at " +
                                      nowhere.string() + "\n"))
      << refused.Err;
  EXPECT_FALSE(fs::exists(PlayerDir() / "kestrom.log"));
  Finished game = RunInstalled("kestrom", {"--data", empty.string()}, {"SDL_VIDEODRIVER=dummy"});
  EXPECT_EQ(game.Code, 3);
  EXPECT_EQ(game.Out, dos.Out);
  EXPECT_EQ(game.Err, "kestrom: " + empty.string() +
                          " holds no game data (no game2.pal); the installed data is in " +
                          (prefix_ / "share" / "kestrom").string() + "\n");
  // The start log tells the stage, in the player's directory.
  std::vector<std::string> log = fixture::Lines(fixture::ReadText(PlayerDir() / "kestrom.log"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "loading D2D-Pictures from ep\\dir.dat...");
}

TEST_F(InstalledGame, TheGamesArgumentFollowsTheHostOptions) {
  fs::path data = fixture::GameDataCopy("installed-other-data");
  const std::vector<std::string> data_option = {"--data", data.string()};
  std::vector<std::string> plain = ThreeFramesWithoutWindow();
  plain.push_back("VERSION");
  std::vector<std::string> withData = plain;
  withData.insert(withData.begin(), data_option.begin(), data_option.end());
  for (const std::vector<std::string>& args : {plain, withData}) {
    Finished r = RunInstalled("kestrom", args, {"SDL_VIDEODRIVER=dummy"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(fixture::Lines(r.Out), ClosingText());
  }
  // Both starts appended the banners in the player's directory, none in the data.
  EXPECT_EQ(fixture::Lines(fixture::ReadText(PlayerDir() / "VERSION.LOG")).size(), 16u);
  EXPECT_FALSE(fs::exists(data / "VERSION.LOG"));
  EXPECT_FALSE(fs::exists(data / "kestrom.log"));
}

TEST_F(InstalledGame, TheCommandLineIsCheckedBeforeAnyFileIsTouched) {
  struct Case {
    std::string Program;
    std::vector<std::string> Args;
    int Code;
    std::string Out;  // the start of standard output
    std::string Err;  // the start of standard error
  };
  const std::string version = KESTROM_VERSION;
  const Case cases[] = {
      {"kestrom", {"--help"}, 0, "usage: kestrom [options] [VERSION]\n", ""},
      {"kestrom", {"--version"}, 0, "kestrom " + version + "\n", ""},
      {"kestrom", {"--bogus"}, 64, "", "kestrom: unknown option '--bogus'\nusage: kestrom"},
      {"kestrom", {"--scale", "0"}, 64, "", "kestrom: --scale needs a whole number from 1 to 16"},
      {"kestrom", {"--scale"}, 64, "", "kestrom: --scale needs a value\nusage: kestrom"},
      {"kestrom", {"--window=yes"}, 64, "", "kestrom: --window takes no value\n"},
      {"kestrom", {"--data", "x", "-v"}, 64, "", "kestrom: unknown option '-v'\n"},
      {"kestrom-headless", {"--version"}, 0, "kestrom-headless " + version + "\n", ""},
      {"kestrom-headless", {"--bogus"}, 64, "", "kestrom-headless: unknown option '--bogus'\n"},
  };
  for (const Case& c : cases) {
    Finished r = RunInstalled(c.Program, c.Args);
    EXPECT_EQ(r.Code, c.Code) << c.Args.front();
    EXPECT_TRUE(r.Out.starts_with(c.Out)) << c.Args.front() << ": " << r.Out;
    EXPECT_TRUE(r.Err.starts_with(c.Err)) << c.Args.front() << ": " << r.Err;
    if (c.Out.empty()) {
      EXPECT_EQ(r.Out, "");
    }
    if (c.Err.empty()) {
      EXPECT_EQ(r.Err, "");
    }
  }
  EXPECT_EQ(Files(home_), std::vector<std::string>{});
}

TEST_F(InstalledGame, TheDesktopGamePlaysInAWindowFromAnywhere) {
  xsession::XServer x;
  if (std::string problem = x.Start(); !problem.empty()) GTEST_SKIP() << problem;
  std::vector<std::string> env =
      installed::PlayerEnvironment(home_, {"DISPLAY=" + x.Display(), "KESTROM_SCALE=1"});
  pid_t game =
      xsession::Spawn({Program("kestrom")}, env, elsewhere_, root_ / "out.txt", root_ / "err.txt");
  std::string window = x.Window("^Kestrom");
  if (window.empty()) kill(game, SIGKILL);
  ASSERT_FALSE(window.empty()) << fixture::ReadText(root_ / "err.txt");
  x.Xdo("windowfocus --sync " + window);
  x.Xdo("key F12");
  EXPECT_TRUE(xsession::WaitFor([&] { return fs::exists(PlayerDir() / "kestrom-0001.png"); },
                                std::chrono::seconds(5)));
  x.Xdo("key Escape");
  std::optional<int> code = xsession::WaitExit(game, std::chrono::seconds(15));
  if (!code) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }
  ASSERT_TRUE(code) << "the game did not end on Esc";
  EXPECT_EQ(*code, 0) << fixture::ReadText(root_ / "err.txt");
  EXPECT_EQ(fixture::Lines(fixture::ReadText(root_ / "out.txt")), ClosingText());
  EXPECT_EQ(Files(PlayerDir()),
            (std::vector<std::string>{"errors.log", "kestrom-0001.png", "kestrom.log"}));
  std::vector<std::string> log = fixture::Lines(fixture::ReadText(PlayerDir() / "kestrom.log"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "setting textmode...");
}

// mandoc's lint at its style level looks for the pages that a page refers
// to in this machine's manual database, which may lack the game's pages or
// hold an installed copy of them: its words about references are left out,
// and the references are checked against the installed tree itself.
std::string WithoutReferences(const std::string& messages) {
  static const std::regex reference("referenced manual not found: Xr |mandoc\\.db");
  std::string kept;
  for (const std::string& line : fixture::Lines(messages)) {
    if (!std::regex_search(line, reference)) kept += line + "\n";
  }
  return kept;
}

// The pages a page refers to (".Xr name section") that are not in the tree.
std::vector<std::string> MissingReferences(const fs::path& page, const fs::path& man) {
  const Finished text = RunToEnd({"zcat", page.string()}, {}, man);
  EXPECT_EQ(text.Code, 0) << page;
  static const std::regex xr("^\\.Xr ([A-Za-z0-9_.-]+) ([1-9])");
  std::vector<std::string> missing;
  int references = 0;
  for (const std::string& line : fixture::Lines(text.Out)) {
    std::smatch m;
    if (!std::regex_search(line, m, xr)) continue;
    ++references;
    const fs::path target = man / ("man" + m[2].str()) / (m[1].str() + "." + m[2].str() + ".gz");
    if (!fs::exists(target)) missing.push_back(m[1].str() + "(" + m[2].str() + ")");
  }
  EXPECT_GT(references, 0) << page << " names none of the other programs";
  return missing;
}

// Each installed file passes its own checker.
TEST_F(InstalledGame, TheDesktopFilesPassTheirCheckers) {
  const fs::path share = prefix_ / "share";
  struct Check {
    std::string Tool;
    std::vector<std::string> Args;
  };
  std::vector<Check> checks = {
      {"desktop-file-validate",
       {(share / "applications" / (std::string(KESTROM_APP_ID) + ".desktop")).string()}},
      {"appstreamcli",
       {"validate", "--no-net",
        (share / "metainfo" / (std::string(KESTROM_APP_ID) + ".metainfo.xml")).string()}},
  };
  for (const char* page :
       {"man6/kestrom.6.gz", "man6/kestrom-headless.6.gz", "man1/kestrom-epconv.1.gz"})
    checks.push_back({"mandoc", {"-Tlint", (share / "man" / page).string()}});
  for (const Check& c : checks) {
    if (!xsession::OnPath(c.Tool)) GTEST_SKIP() << c.Tool << " is not installed";
    std::vector<std::string> args = {c.Tool};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    Finished r = RunToEnd(args, {}, root_);
    if (c.Tool == "mandoc") {
      r.Code = WithoutReferences(r.Out + r.Err).empty() ? 0 : r.Code;
      EXPECT_EQ(MissingReferences(c.Args.back(), share / "man"), std::vector<std::string>{})
          << c.Args.back();
    }
    EXPECT_EQ(r.Code, 0) << c.Tool << " " << c.Args.back() << ":\n" << r.Out << r.Err;
    if (c.Tool != "appstreamcli") {  // it reports its success in words
      EXPECT_EQ(WithoutReferences(r.Out + r.Err), "") << c.Args.back();
    }
  }

  // The icons, square PNGs of the theme's sizes.
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string edge = std::to_string(size);
    const fs::path icon = share / "icons" / "hicolor" / (edge + "x" + edge) / "apps" /
                          (std::string(KESTROM_APP_ID) + ".png");
    std::vector<uint8_t> png = fixture::ReadBytes(icon);
    ASSERT_GE(png.size(), 24u) << icon;
    auto word = [&](size_t at) {
      return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    };
    EXPECT_EQ(word(16), size) << icon;
    EXPECT_EQ(word(20), size) << icon;
  }
}

}  // namespace
