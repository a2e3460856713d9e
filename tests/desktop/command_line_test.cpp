/*
 * Checks how the desktop host reads its command line and how that combines with the environment.
 * ParseCommandLine splits the arguments into host options and the game's own, or fails with a
 * message; CheckDataOption then looks at the disk. ReadSettings builds the settings from
 * variables, and ApplyCommandLine has to come after it, since it lays the given options over them.
 * The tests pass in their own variable lookup and mostly their own working directory, so the
 * results do not hang on the machine.
 */
#include "platform/desktop/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "support/fixture.h"

namespace {

using Args = std::vector<std::string>;

// Host options end at the first argument that is not one, so a --scale after VERSION is passed on
// untouched. A lone -- ends them too and is itself dropped, which is why the --help behind it does
// not set Help. A single - counts as a game argument.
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

// A value may follow as the next argument or after an equals sign. When an option is repeated the
// last one counts, and --window and --fullscreen override each other in the same way.
TEST(CommandLine, EveryOptionIsTakenWithItsValue) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(
      {"--data", "/d", "--home=/h", "--scale", "3", "--fullscreen", "--square-pixels",
       "--no-autopause", "--record", "r.txt", "--replay=p.txt", "--help", "--version"},
      "/play", line, error))
      << error;
  EXPECT_EQ(line.Dirs.Data, "/d");
  EXPECT_EQ(line.Dirs.Home, "/h");
  EXPECT_EQ(line.Scale, 3);
  EXPECT_EQ(line.Fullscreen, true);
  EXPECT_TRUE(line.SquarePixels);
  EXPECT_TRUE(line.NoAutoPause);
  EXPECT_EQ(line.RecordPath, "/play/r.txt");  // the working directory's
  EXPECT_EQ(line.ReplayPath, "/play/p.txt");
  EXPECT_TRUE(line.Help);
  EXPECT_TRUE(line.Version);

  ASSERT_TRUE(ParseCommandLine({"--fullscreen", "--window"}, line, error));
  EXPECT_EQ(line.Fullscreen, false);  // the last one counts
  ASSERT_TRUE(ParseCommandLine({"--window", "--scale", "2", "--record=a.txt", "--scale=3",
                                "--fullscreen", "--record", "b.txt", "--window", "--window"},
                               "/play", line, error))
      << error;
  EXPECT_EQ(line.Scale, 3);
  EXPECT_EQ(line.RecordPath, "/play/b.txt");
  EXPECT_EQ(line.Fullscreen, false);
}

// Relative names are joined to the working directory and tidied as text: ../d from /play gives /d,
// and ../../r.txt stops at the root as /r.txt. Absolute names stay as they are. Parsing does not
// ask whether the paths exist.
TEST(CommandLine, EveryFileNameMeansTheWorkingDirectory) {
  struct Case {
    Args In;
    std::string Data, Home, Record, Replay;
  };
  const Case cases[] = {
      {{"--data", "d", "--home=h/", "--record", "r.txt", "--replay", "sub/p.txt"},
       "/play/d",
       "/play/h/",
       "/play/r.txt",
       "/play/sub/p.txt"},
      {{"--data=../d", "--home", "./h", "--record", "../../r.txt", "--replay=./x/../p.txt"},
       "/d",
       "/play/h",
       "/r.txt",
       "/play/p.txt"},
      {{"--data", "/abs/d", "--home", "/abs/h", "--record", "/abs/r.txt", "--replay", "/p.txt"},
       "/abs/d",
       "/abs/h",
       "/abs/r.txt",
       "/p.txt"},
      {{"--record", "VERSION"}, "", "", "/play/VERSION", ""},  // a value, not the game's argument
  };
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.In, "/play", line, error)) << error;
    EXPECT_EQ(line.Dirs.Data, c.Data) << c.In.front();
    EXPECT_EQ(line.Dirs.Home, c.Home) << c.In.front();
    EXPECT_EQ(line.RecordPath, c.Record) << c.In.front();
    EXPECT_EQ(line.ReplayPath, c.Replay) << c.In.front();
    EXPECT_TRUE(line.GameArguments.empty()) << c.In.front();
  }

  // Without a directory given, the process's own.
  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--replay", "p.txt"}, line, error));
  EXPECT_EQ(line.ReplayPath, (std::filesystem::current_path() / "p.txt").string());
}

// Parsing accepts a missing directory, and the separate check refuses it. A plain file is refused
// as well, while no --data at all is fine.
TEST(CommandLine, DataMustNameADirectoryThatIsThere) {
  const std::filesystem::path root = fixture::TempDir("command-line-data");
  fixture::WriteText(root / "file", "");
  struct Case {
    std::string Data;
    bool Accepted;
  };
  const Case cases[] = {{"", true}, {"present", true}, {"missing", false}, {"file", false}};
  std::filesystem::create_directories(root / "present");
  for (const Case& c : cases) {
    CommandLine line;
    std::string error;
    Args args;
    // An empty name stands for leaving the option out; passed as a value it would already fail in
    // parsing.
    if (!c.Data.empty()) args = {"--data", c.Data};
    ASSERT_TRUE(ParseCommandLine(args, root, line, error)) << error;
    EXPECT_EQ(CheckDataOption(line, error), c.Accepted) << c.Data;
    if (!c.Accepted) {
      EXPECT_EQ(error, "--data needs a directory; there is none at " + (root / c.Data).string());
    }
  }
}

TEST(CommandLine, AWrongCommandLineSaysWhatIsWrong) {
  struct Case {
    Args In;
    std::string Error;
  };
  // The text after an equals sign is final: --record= followed by x is an empty value and does not
  // take x. A flag refuses even an empty value, as in --version=. In --volume -1 the -1 is read as
  // a value, so the message is about the range and not about an unknown option.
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
      {{"--help=true"}, "--help takes no value"},
      {{"--data", "d", "--version=", "VERSION"}, "--version takes no value"},
      // An earlier value that is wrong is wrong even where a later one counts.
      {{"--scale", "0", "--scale", "2"}, "--scale needs a whole number from 1 to 16, not '0'"},
      {{"--data=", "--data", "d"}, "--data needs a value"},
      {{"--data=", "VERSION"}, "--data needs a value"},
      {{"--window", "--record=", "x"}, "--record needs a value"},
      {{"--window", "--bogus", "VERSION"}, "unknown option '--bogus'"},
      {{"--bogus", "--window"}, "unknown option '--bogus'"},
      {{"--volume", "101"}, "--volume needs a whole number from 0 to 100, not '101'"},
      {{"--volume", "-1"}, "--volume needs a whole number from 0 to 100, not '-1'"},
      {{"--volume"}, "--volume needs a value"},
      {{"--mute=1"}, "--mute takes no value"},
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
  // Returns null for a variable that is not set. The pointers lead into vars, which has to outlive
  // the reading.
  EnvLookup env = [&](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
  std::ostringstream warnings;
  DesktopSettings s = ReadSettings(env, "/play", warnings);
  EXPECT_TRUE(s.AutoPause);

  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({}, line, error));
  // With no options given nothing may change. Fullscreen must therefore tell "not given" from
  // --window: here it stays true, and below --window turns it off.
  ApplyCommandLine(line, s);
  EXPECT_EQ(s.Scale, 2);  // no options: the environment's settings stand
  EXPECT_TRUE(s.Fullscreen);
  EXPECT_EQ(s.RecordPath, "/play/env.txt");

  ASSERT_TRUE(ParseCommandLine(
      {"--scale", "5", "--window", "--square-pixels", "--no-autopause", "--record", "opt.txt"},
      "/play", line, error));
  // Two options work in the negative: --square-pixels switches Aspect off and --no-autopause
  // switches AutoPause off, each against a variable that had set it to 1.
  ApplyCommandLine(line, s);
  EXPECT_EQ(s.Scale, 5);
  EXPECT_FALSE(s.Fullscreen);
  EXPECT_FALSE(s.Aspect);
  EXPECT_FALSE(s.AutoPause);
  EXPECT_EQ(s.RecordPath, "/play/opt.txt");
  EXPECT_EQ(warnings.str(), "");
}

TEST(CommandLine, TheSoundFollowsItsVariableAndTheOptionsWin) {
  struct Case {
    const char* Variable;  // KESTROM_SOUND; null: not set
    Args In;
    bool Sound;
    int Volume;
  };
  // Sound on or off and the volume are separate. A volume of 0 leaves Sound true, and --volume 60
  // does not bring back a sound that the variable switched off. Without a setting the volume is
  // 100.
  const Case cases[] = {
      {nullptr, {}, true, 100},
      {"0", {}, false, 100},
      {"1", {"--mute"}, false, 100},
      {nullptr, {"--volume", "0"}, true, 0},
      {"0", {"--volume=35", "--volume", "60"}, false, 60},
  };
  for (const Case& c : cases) {
    EnvLookup env = [&](const char* name) -> const char* {
      return std::string(name) == "KESTROM_SOUND" ? c.Variable : nullptr;
    };
    std::ostringstream warnings;
    DesktopSettings s = ReadSettings(env, "/play", warnings);
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(c.In, "/play", line, error)) << error;
    ApplyCommandLine(line, s);
    EXPECT_EQ(s.Sound, c.Sound) << (c.Variable ? c.Variable : "not set");
    EXPECT_EQ(s.Volume, c.Volume) << (c.Variable ? c.Variable : "not set");
    EXPECT_EQ(warnings.str(), "");
  }
}

// A value that is neither 0 nor 1, here "no", leaves the automatic pause on and writes a warning
// to the stream.
TEST(CommandLine, AutoPauseFollowsItsVariable) {
  struct Case {
    const char* Value;
    bool AutoPause;
    bool Warned;
  };
  // The elements are spelled out as Case because a bare braced list gives the loop no type to
  // deduce.
  for (const Case& c : {Case{"0", false, false}, Case{"1", true, false}, Case{"no", true, true}}) {
    EnvLookup env = [&](const char* name) -> const char* {
      return std::string(name) == "KESTROM_AUTOPAUSE" ? c.Value : nullptr;
    };
    std::ostringstream warnings;
    EXPECT_EQ(ReadSettings(env, "/play", warnings).AutoPause, c.AutoPause) << c.Value;
    EXPECT_EQ(!warnings.str().empty(), c.Warned) << c.Value;
  }
}

}  // namespace
