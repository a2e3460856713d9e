// The window's --replay reads its recording as the runner reads a script:
// relative to the working directory, a regular file only, a cut line left
// out with a warning. All of it is settled before a display is opened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

struct Ended {
  // Stays -1 when the command did not exit normally, which matches none of the expected codes.
  int Code = -1;
  std::string Err;
};

// kestrom --replay NAME in dir, with no display to open.
Ended Replay(const fs::path& dir, const std::string& name) {
  fs::create_directories(dir / "runtime");
  // Unsetting both display variables is not enough, since a Wayland client may look for a default
  // socket in XDG_RUNTIME_DIR; an empty directory offers none. The paths stand in single quotes
  // for the shell, so they must not contain one.
  const std::string cmd =
      "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR='" +
      (dir / "runtime").string() + "' XDG_DATA_HOME='" + dir.string() + "' '" + KESTROM_GAME_PATH +
      "' --data '" + dir.string() + "' --replay '" + name + "' >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, fixture::ReadText(dir / "err.txt")};
}

TEST(ReplayFile, WhatCannotBeReplayedIsSaidWithTheFileAndWhy) {
  const fs::path dir = fixture::TempDir("replay-file");
  fixture::WriteData(dir);
  fs::create_directory(dir / "dir");
  // Opening a FIFO to read normally blocks until a writer comes, and none does here, so the game
  // has to refuse it by its type or the test would hang. /dev/zero below would likewise never
  // reach an end.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The missing line end is the point: the only line is cut, so nothing is left to replay and the
  // code is 65, not a warning.
  fixture::WriteText(dir / "seed-cut.txt", "seed 17");
  fixture::WriteText(dir / "notes.txt", "Notes of the battle\n");
  struct Case {
    std::string name;
    int code;
    std::string says;
  };
  // Names given relative to the directory come back as full paths.
  const std::string at = dir.string() + "/";
  const Case cases[] = {
      {"dir", 66, "cannot read " + at + "dir: Is a directory"},
      {"fifo", 66, "cannot read " + at + "fifo: not a regular file: a FIFO"},
      {"/dev/zero", 66, "cannot read /dev/zero: not a regular file: a device"},
      {"missing.txt", 66, "cannot read " + at + "missing.txt: No such file or directory"},
      {"seed-cut.txt", 65, at + "seed-cut.txt: line 1: no line end, cut off"},
      {"notes.txt", 65, at + "notes.txt is not a Kestrom recording (line 1: "},
  };
  for (const Case& c : cases) {
    const Ended e = Replay(dir, c.name);
    EXPECT_EQ(e.Code, c.code) << c.name << ": " << e.Err;
    EXPECT_EQ(e.Err.rfind("kestrom: " + c.says, 0), 0u) << c.name << ": " << e.Err;
  }
}

TEST(ReplayFile, ARecordingCutMidLineIsWarnedOfBeforeTheWindowOpens) {
  const fs::path dir = fixture::TempDir("replay-file-cut");
  fixture::WriteData(dir);
  fixture::WriteText(dir / "cut.txt", "seed 1720083\n19 mouse 161 1");
  const Ended e = Replay(dir, "cut.txt");
  EXPECT_EQ(e.Code, 1) << "no display: " << e.Err;
  EXPECT_EQ(e.Err.rfind("kestrom: " + dir.string() +
                            "/cut.txt: line 2: no line end, cut off; read up to line 1\n",
                        0),
            0u)
      << e.Err;
}

}  // namespace

namespace {

TEST(WindowHelp, HelpAndVersionSayAFailedWrite) {
  const fs::path dir = fixture::TempDir("window-help");
  for (const char* option : {"--help", "--version"}) {
    // Standard output goes to a device that refuses every write, while the errors go to a file
    // that can be read back.
    const std::string cmd = "'" + std::string(KESTROM_GAME_PATH) + "' " + option +
                            " >/dev/full 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << option;
    // The whole text is compared, so the failure must be said once and with nothing else.
    EXPECT_EQ(fixture::ReadText(dir / "err.txt"),
              "kestrom: cannot write the standard output: No space left on device\n");
  }
}

}  // namespace
