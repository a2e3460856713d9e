// The file services over two directories: the data, only read, and the
// player's, read first and the only one written.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/files/directories.h"
#include "shell/dos.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

struct TwoDirectories {
  fs::path data = fixture::TempDir("dos-two-data");
  fs::path home = fixture::TempDir("dos-two-home");
  std::ostringstream out;
  Dos dos{data, home, out, ""};
};

std::string ReadAll(const Dos& dos, const std::string& name) {
  ByteFile f;
  dos.OpenRead(name, f);
  std::string text;
  try {
    for (;;)
      text += static_cast<char>(dos.ReadByte(f));
  } catch (const RunError&) {
  }
  return text;
}

TEST(DosDirectories, APlayersOwnFileIsReadBeforeTheShippedOne) {
  TwoDirectories t;
  fixture::WriteText(t.data / "ep" / "a.ep", "shipped a");
  fixture::WriteText(t.data / "ep" / "b.ep", "shipped b");
  fixture::WriteText(t.home / "EP" / "A.EP", "own a");  // matched whatever its case
  fs::create_directories(t.home / "EP" / "b.ep");       // not a file: the shipped one counts
  EXPECT_EQ(ReadAll(t.dos, "ep\\a.ep"), "own a");
  EXPECT_EQ(ReadAll(t.dos, "ep\\B.EP"), "shipped b");

  fixture::WriteText(t.data / "dir.dat", "shipped\r\n");
  fixture::WriteText(t.home / "dir.dat", "own\r\n");
  TextFile text;
  t.dos.OpenText("DIR.DAT", text);
  EXPECT_EQ(t.dos.ReadLine(text), "own");
}

TEST(DosDirectories, EveryFileIsWrittenInThePlayersDirectory) {
  TwoDirectories t;
  fixture::WriteText(t.data / "kestrom.log", "shipped\r\n");  // never touched
  EXPECT_EQ(t.dos.AppendLine("kestrom.log", "x"), 2);         // not in the player's directory
  EXPECT_EQ(t.dos.CreateText("kestrom.log"), 0);
  EXPECT_EQ(t.dos.AppendLine("kestrom.log", "one"), 0);
  EXPECT_EQ(t.dos.AppendLineQuiet("kestrom.log", "two"), 0);
  EXPECT_EQ(fixture::ReadText(t.home / "kestrom.log"), "one\r\ntwo\r\n");
  EXPECT_EQ(fixture::ReadText(t.data / "kestrom.log"), "shipped\r\n");
  EXPECT_EQ(t.dos.WritePath("errors.log"), t.home / "errors.log");
}

TEST(DosDirectories, AFatalFileErrorIsNamedWithTheDirectoriesSearched) {
  TwoDirectories t;
  fixture::WriteBytes(t.data / "short.ep", {1, 2});
  // Every read of /proc/self/mem from its start fails with an I/O error.
  fs::create_symlink("/proc/self/mem", t.data / "broken.ep");
  struct Case {
    const char* Name;
    bool Read;  // open, then read past the end
    int Code;
    std::string Note;
  };
  const std::string both = " (looked in " + t.home.string() + " and " + t.data.string() + ")";
  const Case cases[] = {
      {"ep\\dir.dat", false, 3, "kestrom: cannot open ep\\dir.dat" + both},
      {"game2.pal", false, 2, "kestrom: cannot open game2.pal" + both},
      {"short.ep", true, 100,
       "kestrom: cannot read short.ep: it ends early (" + (t.data / "short.ep").string() + ")"},
      {"broken.ep", true, 100,
       "kestrom: cannot read broken.ep: a read failed (" + (t.data / "broken.ep").string() + ")"},
  };
  for (const Case& c : cases) {
    int code = 0;
    try {
      ByteFile f;
      t.dos.OpenRead(c.Name, f);
      if (c.Read) t.dos.ReadWord(f), t.dos.ReadByte(f);
    } catch (const RunError& e) {
      code = e.Code;
    }
    EXPECT_EQ(code, c.Code) << c.Name;
    EXPECT_EQ(FileFaultNote("kestrom", t.dos, code), c.Note);
    EXPECT_EQ(FileFaultNote("kestrom", t.dos, 0), "") << "a normal end names nothing";
  }

  // One directory, as on DOS, is named once; a failed open that the game
  // handles itself is no fault.
  std::ostringstream out;
  Dos one(t.data, out, "");
  ByteFile f;
  EXPECT_EQ(one.TryOpenRead("ep\\bgpic.ep", f), 3);
  EXPECT_EQ(FileFaultNote("kestrom", one, 3), "");
  try {
    one.OpenRead("ep\\bgpic.ep", f);
  } catch (const RunError&) {
  }
  EXPECT_EQ(FileFaultNote("kestrom", one, 3),
            "kestrom: cannot open ep\\bgpic.ep (looked in " + t.data.string() + ")");
}

}  // namespace
