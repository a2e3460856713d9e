#include "shell/dos.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/fixture.h"

namespace fs = std::filesystem;

TEST(Dos, DosPathsFindFilesWhateverTheirCase) {
  fs::path dir = fixture::TempDir("dos-case");
  fixture::WriteText(dir / "EP" / "Dir.DAT", "x\r\n");
  fixture::WriteText(dir / "game2.pal", "p");
  std::ostringstream out;
  Dos dos(dir, out, "");
  EXPECT_EQ(dos.HostPath("ep\\dir.dat"), dir / "EP" / "Dir.DAT");
  EXPECT_EQ(dos.HostPath("ep/DIR.dat"), dir / "EP" / "Dir.DAT");
  EXPECT_EQ(dos.HostPath("GAME2.PAL"), dir / "game2.pal");
  EXPECT_EQ(dos.HostPath("ep\\new.txt"), dir / "EP" / "new.txt");  // a new file keeps its spelling
}

TEST(Dos, OpenFailuresGiveTheDosErrorCodes) {
  fs::path dir = fixture::TempDir("dos-open");
  fixture::WriteText(dir / "ep" / "a.ep", "");
  std::ostringstream out;
  Dos dos(dir, out, "");
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {{"ep\\missing.ep", 2}, {"nodir\\a.ep", 3}, {"ep\\a.ep", 0}};
  for (const Case& c : cases) {
    ByteFile f;
    EXPECT_EQ(dos.TryOpenRead(c.name, f), c.code) << c.name;
    if (c.code != 0) {
      try {
        dos.OpenRead(c.name, f);
        ADD_FAILURE() << c.name;
      } catch (const RunError& e) {
        EXPECT_EQ(e.Code, c.code);
      }
    }
  }
}

TEST(Dos, ReadingPastTheEndIsError100) {
  fs::path dir = fixture::TempDir("dos-read");
  fixture::WriteBytes(dir / "f.bin", {1, 2, 3});
  std::ostringstream out;
  Dos dos(dir, out, "");
  ByteFile f;
  dos.OpenRead("f.bin", f);
  EXPECT_EQ(dos.ReadWord(f), 0x0201);
  EXPECT_EQ(dos.ReadByte(f), 3);
  try {
    dos.ReadByte(f);
    ADD_FAILURE();
  } catch (const RunError& e) {
    EXPECT_EQ(e.Code, 100);
  }
}

TEST(Dos, TextLinesEndInCrLfOrLfAndKeep255Characters) {
  fs::path dir = fixture::TempDir("dos-text");
  std::string longLine(300, 'x');
  fixture::WriteText(dir / "t.txt", "one\r\ntwo\nthree\r\n\r\n" + longLine + "\nlast");
  std::ostringstream out;
  Dos dos(dir, out, "");
  TextFile f;
  dos.OpenText("t.txt", f);
  std::vector<std::string> lines;
  while (!dos.Eof(f))
    lines.push_back(dos.ReadLine(f));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "one");
  EXPECT_EQ(lines[1], "two");
  EXPECT_EQ(lines[2], "three");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], std::string(255, 'x'));
  EXPECT_EQ(lines[5], "last");
}

TEST(Dos, AppendNeedsAnExistingFileAndWritesCrLf) {
  fs::path dir = fixture::TempDir("dos-append");
  std::ostringstream out;
  Dos dos(dir, out, "");
  EXPECT_EQ(dos.AppendLine("log.txt", "a"), 2);
  EXPECT_FALSE(fs::exists(dir / "log.txt"));
  EXPECT_EQ(dos.CreateText("log.txt"), 0);
  EXPECT_EQ(dos.AppendLine("log.txt", "a"), 0);
  EXPECT_EQ(dos.AppendLine("log.txt", "b"), 0);
  EXPECT_EQ(fixture::ReadText(dir / "log.txt"), "a\r\nb\r\n");
  EXPECT_EQ(dos.CreateText("log.txt"), 0);
  EXPECT_EQ(fixture::ReadText(dir / "log.txt"), "");
}

TEST(Dos, RunErrorText) {
  EXPECT_EQ(RunErrorText(RunError{2, FaultPlace(0x0001, 0x0D00)}),
            "Runtime error 002 at 0001:0D00.");
  EXPECT_EQ(RunErrorText(RunError{203, 0}), "Runtime error 203 at 0000:0000.");
}
