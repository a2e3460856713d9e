// Reading scripts and recordings from their files: regular files of a bounded
// size only, every fault naming the file as used and the system's reason, and
// a recording cut at any byte played up to its last whole line or refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/replay/script.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

struct Read {
  bool Ok = false;
  Script Read;
  ScriptFileError Error;
};

Read ReadFile(const fs::path& path) {
  Read r;
  r.Ok = ReadScriptFile(path.string(), r.Read, r.Error);
  return r;
}

TEST(ScriptFile, WhatIsNotARegularFileOfASaneSizeIsRefusedWithItsNameAndReason) {
  const fs::path dir = fixture::TempDir("script-file-kinds");
  fs::create_directory(dir / "dir");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  {
    // A sparse file one byte over the bound: refused without being read.
    std::ofstream big(dir / "big.txt");
    big.seekp(static_cast<std::streamoff>(kMaxScriptBytes));
    big << '\n';
  }
  struct Case {
    fs::path path;
    std::string reason;
  };
  const Case cases[] = {
      {dir / "dir", "Is a directory"},
      {dir / "fifo", "not a regular file: a FIFO"},
      {"/dev/zero", "not a regular file: a device"},
      {dir / "missing.txt", "No such file or directory"},
      {dir / "big.txt", "larger than 67108864 bytes"},
  };
  for (const Case& c : cases) {
    const Read r = ReadFile(c.path);
    EXPECT_FALSE(r.Ok) << c.path;
    EXPECT_TRUE(r.Error.Unreadable) << c.path;
    EXPECT_EQ(r.Error.Message, "cannot read " + c.path.string() + ": " + c.reason);
  }
}

TEST(ScriptFile, ARelativeNameIsTheWorkingDirectorysAndMessagesNameItAbsolutely) {
  const fs::path dir = fixture::TempDir("script-file-relative");
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  fixture::WriteText(dir / "s.txt", "5 key s\n7 jump\n");
  const Read r = ReadFile("s.txt");
  const Read missing = ReadFile("./none.txt");
  fs::current_path(before);
  EXPECT_FALSE(r.Ok);
  EXPECT_FALSE(r.Error.Unreadable);
  EXPECT_EQ(r.Error.Message, (dir / "s.txt").string() + ": line 2: unknown event 'jump'");
  EXPECT_EQ(missing.Error.Message,
            "cannot read " + (dir / "none.txt").string() + ": No such file or directory");
}

TEST(ScriptFile, AFileThatIsNoRecordingAtAllIsSaidSoAndItsBytesAreShownEscaped) {
  const fs::path dir = fixture::TempDir("script-file-foreign");
  struct Case {
    std::string text;
    std::string message;  // after the file's name
  };
  const Case cases[] = {
      {"\x89PNG\r\n\x1a\n", " is not a Kestrom recording (line 1: a frame number from 1)"},
      {"# notes\nhello world\n", " is not a Kestrom recording (line 2: a frame number from 1)"},
      // A script with a fault in its first line is still a script.
      {"5 jump\n", ": line 1: unknown event 'jump'"},
      {"5 \x1b[2Jx\n", ": line 1: unknown event '\\x1B[2Jx'"},
      {"5 key s\nseed 4\n", ": line 2: the seed line must come first"},
  };
  for (const Case& c : cases) {
    fixture::WriteText(dir / "f.txt", c.text);
    const Read r = ReadFile(dir / "f.txt");
    EXPECT_FALSE(r.Ok) << c.text;
    EXPECT_FALSE(r.Error.Unreadable);
    EXPECT_EQ(r.Error.Message, (dir / "f.txt").string() + c.message);
  }
}

TEST(ScriptFile, LinesEndInLfCrLfOrALoneCr) {
  const fs::path dir = fixture::TempDir("script-file-line-ends");
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string e = end;
    fixture::WriteText(dir / "s.txt",
                       "# a comment first" + e + "seed 9" + e + "5 key s" + e + "6 key esc" + e);
    const Read r = ReadFile(dir / "s.txt");
    ASSERT_TRUE(r.Ok) << r.Error.Message;
    EXPECT_EQ(r.Read.Seed, 9u);
    ASSERT_EQ(r.Read.Events.size(), 2u);
    EXPECT_EQ(r.Read.Events[1].Key.Char, 0x1B);
    EXPECT_EQ(r.Read.Warning, "");
  }
}

TEST(ScriptFile, AFrameMayTypeNoMoreKeysThanTheKeyboardBufferHolds) {
  // Fifteen keys and the Esc in one frame: the buffer would lose the Esc.
  std::string text;
  for (int i = 0; i < 15; ++i)
    text += "10 key a\n";
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript(text, s, error)) << error;
  EXPECT_FALSE(ParseScript(text + "10 key esc\n", s, error));
  EXPECT_EQ(error,
            "line 16: frame 10 types more than 15 keys, more than the keyboard buffer holds");
  // Spread over two frames they fit, and mouse and buttons do not count.
  EXPECT_TRUE(ParseScript(text + "10 mouse 5 5\n10 press left\n11 key esc\n", s, error)) << error;
}

// Every cut of a real recording: refused, or the whole lines before the cut
// as they are, with a warning when the cut leaves part of a line. Never a
// shorter seed or a changed last event.
bool Same(const ScriptEvent& a, const ScriptEvent& b) {
  return a.Frame == b.Frame && a.Action == b.Action && a.X == b.X && a.Y == b.Y &&
         a.Button == b.Button && a.Key.Char == b.Key.Char && a.Key.Scan == b.Key.Scan;
}

void CutAtEveryByte(const fs::path& recording) {
  const std::string whole = fixture::ReadText(recording);
  const fs::path dir = fixture::TempDir("script-file-cuts");
  int refused = 0;
  int warned = 0;
  Script expected;  // the whole lines before the cut, read as they are
  size_t expectedLength = std::string::npos;
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    const std::string text = whole.substr(0, cut);
    // Every cut parsed as the file reader parses; some of them through a file.
    const bool throughAFile = cut % 61 == 0;
    Read r;
    if (throughAFile) {
      fixture::WriteText(dir / "cut.txt", text);
      r = ReadFile(dir / "cut.txt");
    } else {
      r.Ok = ParseScript(text, r.Read, r.Error.Message);
    }
    const size_t lineEnd = text.rfind('\n');
    const std::string wholeLines = lineEnd == std::string::npos ? "" : text.substr(0, lineEnd + 1);
    const std::string rest = text.substr(wholeLines.size());
    if (wholeLines.size() != expectedLength) {
      std::string error;
      ASSERT_TRUE(ParseScript(wholeLines, expected, error)) << cut << ": " << error;
      expectedLength = wholeLines.size();
    }
    if (!r.Ok) {
      // Only a cut in the first line with anything in it has nothing to play.
      EXPECT_FALSE(expected.Seed || !expected.Events.empty()) << cut << ": " << r.Error.Message;
      ++refused;
      continue;
    }
    EXPECT_EQ(r.Read.Seed, expected.Seed) << cut;
    ASSERT_EQ(r.Read.Events.size(), expected.Events.size()) << cut;
    for (size_t i = 0; i < expected.Events.size(); ++i)
      ASSERT_TRUE(Same(r.Read.Events[i], expected.Events[i]))
          << cut << ": " << FormatScriptEvent(r.Read.Events[i]);
    const bool partLine = rest.find_first_not_of(" \t\r") != std::string::npos &&
                          rest.find_first_not_of(" \t\r") != rest.find('#');
    EXPECT_EQ(!r.Read.Warning.empty(), partLine) << cut << ": '" << rest << "'";
    if (partLine) {
      const std::string file = throughAFile ? (dir / "cut.txt").string() + ": " : "";
      EXPECT_EQ(r.Read.Warning.rfind(file + "line ", 0), 0u) << cut << ": " << r.Read.Warning;
      EXPECT_NE(r.Read.Warning.find("cut off; read up to line"), std::string::npos) << cut;
      ++warned;
    }
  }
  EXPECT_GT(warned, 0) << recording;
  EXPECT_GT(refused, 0) << recording;
}

TEST(ScriptFile, ARecordingCutAtEveryByteWarnsAndPlaysItsWholeLinesOrIsRefused) {
  // The README's battle, as the desktop game recorded it, and the long one
  // of the comparison of builds.
  CutAtEveryByte(fs::path(KESTROM_TEST_DIR) / ".." / "docs" / "battle.txt");
  CutAtEveryByte(fs::path(KESTROM_TEST_DIR) / "crossbuild" / "battle.txt");
}

}  // namespace
