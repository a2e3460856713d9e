// The file services over two directories: the data, only read, and the
// player's, read first and the only one written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <sstream>

#include "platform/files/directories.h"
#include "shell/dos.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// Members are initialised in the order they are declared, so dos has to stay last: it takes data,
// home and out, and placed above them it would be given objects not yet constructed.
struct TwoDirectories {
  fs::path data = fixture::TempDir("dos-two-data");
  fs::path home = fixture::TempDir("dos-two-home");
  std::ostringstream out;
  Dos dos{data, home, out, ""};
};

// The loop has no other exit than the RunError that ReadByte throws, so a read that fails midway
// looks like the end and the bytes gathered so far are returned. OpenRead stands outside the try,
// so a failed open reaches the calling test.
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

  // Text files follow the same order as byte files, and the name is again matched in another case.
  // ReadLine hands back the line without its CR LF.
  fixture::WriteText(t.data / "dir.dat", "shipped\r\n");
  fixture::WriteText(t.home / "dir.dat", "own\r\n");
  TextFile text;
  t.dos.OpenText("DIR.DAT", text);
  EXPECT_EQ(t.dos.ReadLine(text), "own");
}

TEST(DosDirectories, EveryFileIsWrittenInThePlayersDirectory) {
  TwoDirectories t;
  fixture::WriteText(t.data / "kestrom.log", "shipped\r\n");  // never touched
  // The append gives 2 although the data directory holds a file of that name. Only after
  // CreateText has made one in home do the two append forms return 0.
  EXPECT_EQ(t.dos.AppendLine("kestrom.log", "x"), 2);         // not in the player's directory
  EXPECT_EQ(t.dos.CreateText("kestrom.log"), 0);
  EXPECT_EQ(t.dos.AppendLine("kestrom.log", "one"), 0);
  EXPECT_EQ(t.dos.AppendLineQuiet("kestrom.log", "two"), 0);
  EXPECT_EQ(fixture::ReadText(t.home / "kestrom.log"), "one\r\ntwo\r\n");
  EXPECT_EQ(fixture::ReadText(t.data / "kestrom.log"), "shipped\r\n");
  // The path lies in home even though no errors.log exists in either directory yet.
  EXPECT_EQ(t.dos.WritePath("errors.log"), t.home / "errors.log");
}

TEST(DosDirectories, AFatalFileErrorIsNamedWithTheDirectoriesSearched) {
  TwoDirectories t;
  // Two bytes are just one ReadWord, so the ReadByte after it is the first read past the end. With
  // broken.ep the ReadWord fails already.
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
  // Code 3 means that the folder ep is in neither directory, code 2 that only the file is missing.
  // A failed open lists the directories searched, home first; a failed read names the one host
  // path that had been opened.
  const Case cases[] = {
      {"ep\\dir.dat", false, 3,
       "kestrom: cannot open ep\\dir.dat: No such file or directory" + both},
      {"game2.pal", false, 2, "kestrom: cannot open game2.pal: No such file or directory" + both},
      {"short.ep", true, 100,
       "kestrom: cannot read short.ep: it ends early (" + (t.data / "short.ep").string() + ")"},
      {"broken.ep", true, 100,
       "kestrom: cannot read broken.ep: a read failed (" + (t.data / "broken.ep").string() + ")"},
  };
  for (const Case& c : cases) {
    // Starting from 0 makes a case that throws nothing fail, since no case expects 0.
    int code = 0;
    try {
      ByteFile f;
      t.dos.OpenRead(c.Name, f);
      if (c.Read) t.dos.ReadWord(f), t.dos.ReadByte(f);
    } catch (const RunError& e) {
      code = e.Code;
    }
    EXPECT_EQ(code, c.Code) << c.Name;
    // FileFaultNote gets no file name: it draws on what t.dos kept of the failed call, so it is
    // asked before the next case opens another file.
    EXPECT_EQ(FileFaultNote("kestrom", t.dos, code), c.Note);
    EXPECT_EQ(FileFaultNote("kestrom", t.dos, 0), "") << "a normal end names nothing";
  }

  // One directory, as on DOS, is named once.
  std::ostringstream out;
  Dos one(t.data, out, "");
  ByteFile f;
  try {
    one.OpenRead("ep\\bgpic.ep", f);
  } catch (const RunError&) {
  }
  EXPECT_EQ(FileFaultNote("kestrom", one, 3),
            "kestrom: cannot open ep\\bgpic.ep: No such file or directory (looked in " +
                t.data.string() + ")");
  // OpenRead failed here on the same name that the next test passes to TryOpenRead. Only the
  // latter leaves a note for code 0.
  EXPECT_EQ(FileFaultNote("kestrom", one, 0), "") << "a fatal fault is no refused background";
}

// The background picture is the one file whose failed open the game handles
// itself: it ends with 0 and no word, and the host's line says which file and why.
TEST(DosDirectories, ABackgroundThatCannotBeOpenedIsNamedWithItsReason) {
  struct Case {
    const char* What;
    std::function<void(const fs::path&)> Make;
    int Code;
    std::string Reason;
  };
  // The directory and the FIFO share code 5 but not their reason, so the reason can't be derived
  // from the code alone.
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, 2, "No such file or directory"},
      {"a directory", [](const fs::path& p) { fs::create_directories(p); }, 5, "Is a directory"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, 5,
       "Not a regular file"},
      {"a link to itself", [](const fs::path& p) { fs::create_symlink(p, p); }, 3,
       "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    // The cases use one directory name, so TempDir has to return it empty: a bgpic.ep left by the
    // case before would make mkfifo or create_symlink fail.
    fs::path dir = fixture::TempDir("background");
    fs::create_directories(dir / "ep");
    c.Make(dir / "ep" / "bgpic.ep");
    std::ostringstream out;
    Dos dos(dir, out, "");
    ByteFile f;
    EXPECT_EQ(dos.TryOpenRead("ep\\bgpic.ep", f), c.Code) << c.What;
    EXPECT_EQ(FileFaultNote("kestrom", dos, c.Code), "") << c.What << ": no fatal fault";
    EXPECT_EQ(FileFaultNote("kestrom", dos, 0), "kestrom: cannot open ep\\bgpic.ep: " + c.Reason +
                                                    " (looked in " + dir.string() + ")")
        << c.What;
  }
}

}  // namespace
