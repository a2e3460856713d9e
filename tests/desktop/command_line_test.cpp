#include "platform/desktop/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, HostOptionsComeFirstAndTheRestIsTheGames) {
  struct Case {
    Args In;
    Args Game;
  };
  const Case cases[] = {
      {{}, {}},
      {{"VERSION"}, {"VERSION"}},
      {{"--data", "d", "VERSION"}, {"VERSION"}},
      {{"--data=d", "VERSION", "--scale", "x"}, {"VERSION", "--scale", "x"}},  // the game's own
      {{"--window", "--", "--help"}, {"--help"}},
      {{"-"}, {"-"}},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.In, line, error)) << error;
    EXPECT_EQ(line.GameArguments, c.Game);
    EXPECT_FALSE(line.Help);
  }
}

TEST(CommandLine, EveryOptionIsTakenWithItsValue) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(
      {"--data", "/d", "--home=/h", "--scale", "3", "--fullscreen", "--square-pixels",
       "--no-autopause", "--record", "r.txt", "--replay=p.txt", "--help", "--version"},
      line, error))
      << error;
  EXPECT_EQ(line.Dirs.Data, "/d");
  EXPECT_EQ(line.Dirs.Home, "/h");
  EXPECT_EQ(line.Scale, 3);
  EXPECT_EQ(line.Fullscreen, true);
  EXPECT_TRUE(line.SquarePixels);
  EXPECT_TRUE(line.NoAutoPause);
  EXPECT_EQ(line.RecordPath, "r.txt");
  EXPECT_EQ(line.ReplayPath, "p.txt");
  EXPECT_TRUE(line.Help);
  EXPECT_TRUE(line.Version);

  ASSERT_TRUE(ParseCommandLine({"--fullscreen", "--window"}, line, error));
  EXPECT_EQ(line.Fullscreen, false);  // the last one counts
}

TEST(CommandLine, AWrongCommandLineSaysWhatIsWrong) {
  struct Case {
    Args In;
    std::string Error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-h"}, "unknown option '-h'"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"--scale"}, "--scale needs a value"},
      {{"--scale="}, "--scale needs a value"},
      {{"--scale", "0"}, "--scale needs a whole number from 1 to 16, not '0'"},
      {{"--scale", "17"}, "--scale needs a whole number from 1 to 16, not '17'"},
      {{"--scale", "2x"}, "--scale needs a whole number from 1 to 16, not '2x'"},
      {{"--data"}, "--data needs a value"},
      {{"--record", ""}, "--record needs a value"},
      {{"--window=1"}, "--window takes no value"},
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.In, line, error)) << c.In.front();
    EXPECT_EQ(error, c.Error);
  }
}

TEST(CommandLine, AnOptionWinsOverItsVariable) {
  const std::map<std::string, std::string> vars = {{"KESTROM_SCALE", "2"},
                                                   {"KESTROM_FULLSCREEN", "1"},
                                                   {"KESTROM_ASPECT", "1"},
                                                   {"KESTROM_AUTOPAUSE", "1"},
                                                   {"KESTROM_RECORD", "env.txt"}};
  EnvLookup env = [&](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
  std::ostringstream warnings;
  DesktopSettings s = ReadSettings(env, warnings);
  EXPECT_TRUE(s.AutoPause);

  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({}, line, error));
  ApplyCommandLine(line, s);
  EXPECT_EQ(s.Scale, 2);  // no options: the environment's settings stand
  EXPECT_TRUE(s.Fullscreen);
  EXPECT_EQ(s.RecordPath, "env.txt");

  ASSERT_TRUE(ParseCommandLine(
      {"--scale", "5", "--window", "--square-pixels", "--no-autopause", "--record", "opt.txt"},
      line, error));
  ApplyCommandLine(line, s);
  EXPECT_EQ(s.Scale, 5);
  EXPECT_FALSE(s.Fullscreen);
  EXPECT_FALSE(s.Aspect);
  EXPECT_FALSE(s.AutoPause);
  EXPECT_EQ(s.RecordPath, "opt.txt");
  EXPECT_EQ(warnings.str(), "");
}

TEST(CommandLine, AutoPauseFollowsItsVariable) {
  struct Case {
    const char* Value;
    bool AutoPause;
    bool Warned;
  };
  for (const Case& c : {Case{"0", false, false}, Case{"1", true, false}, Case{"no", true, true}}) {
    EnvLookup env = [&](const char* name) -> const char* {
      return std::string(name) == "KESTROM_AUTOPAUSE" ? c.Value : nullptr;
    };
    std::ostringstream warnings;
    EXPECT_EQ(ReadSettings(env, warnings).AutoPause, c.AutoPause) << c.Value;
    EXPECT_EQ(!warnings.str().empty(), c.Warned) << c.Value;
  }
}

}  // namespace
