/*
 * Runs the DOS file services on temporary directories and checks their results as DOS error codes,
 * with 100 for a failed read and 101 for a failed write. Failures come in two forms: TryOpenRead,
 * CreateText and the append calls return the code, while OpenRead, OpenText, the reads and
 * WriteLine throw it in a RunError, which ErrorCodeOf turns back into a number. Tests that need a
 * Dos build their own over a directory and a string stream, so they share no state. Links into
 * /proc and /dev supply files that cannot be read or never end.
 */
#include "shell/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "support/fixture.h"

namespace fs = std::filesystem;

TEST(Dos, DosPathsFindFilesWhateverTheirCase) {
  fs::path dir = fixture::TempDir("dos-case");
  fixture::WriteText(dir / "EP" / "Dir.DAT", "x\r\n");
  fixture::WriteText(dir / "game2.pal", "p");
  std::ostringstream out;
  Dos dos(dir, out, "");
  // Folder and file name are matched separately, and both kinds of slash part them. For new.txt
  // only the folder is found, so EP takes the spelling on disk and the rest stays as given.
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
  // A missing file in an existing folder is 2, a missing folder is 3. An empty file still opens
  // with 0.
  const Case cases[] = {{"ep\\missing.ep", 2}, {"nodir\\a.ep", 3}, {"ep\\a.ep", 0}};
  for (const Case& c : cases) {
    ByteFile f;
    EXPECT_EQ(dos.TryOpenRead(c.name, f), c.code) << c.name;
    // OpenRead has to throw the very code that TryOpenRead returned; getting past it without a
    // throw is the failure.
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
  // Words are read low byte first: 1 and 2 give 0x0201. That leaves one byte, so the second
  // ReadByte is the first read past the end.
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
  // The mixture covers both line ends, an empty line, a line over the limit and a last line
  // without an end. Of the 300 characters the first 255 are kept and the other 45 are dropped, not
  // returned as a line of their own, which is why six lines come out and the sixth is "last".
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
  // Creating a file that already exists empties it, so the two lines appended before are gone.
  EXPECT_EQ(dos.CreateText("log.txt"), 0);
  EXPECT_EQ(fixture::ReadText(dir / "log.txt"), "");
}

TEST(Dos, RunErrorText) {
  // The code is padded to three digits and the halves of the place to four hexadecimal ones: 2
  // becomes 002 and 0x0D00 becomes 0D00.
  EXPECT_EQ(RunErrorText(RunError{2, FaultPlace(0x0001, 0x0D00)}),
            "Runtime error 002 at 0001:0D00.");
  EXPECT_EQ(RunErrorText(RunError{203, 0}), "Runtime error 203 at 0000:0000.");
}

namespace {

// The code of a RunError that run throws, or -1 when it throws none.
template <typename Run>
int ErrorCodeOf(Run run) {
  try {
    run();
  } catch (const RunError& e) {
    return e.Code;
  }
  // No code expected in these tests is negative, so -1 cannot be mistaken for one. Exceptions of
  // another type are not caught and fail the test.
  return -1;
}

}  // namespace

TEST(Dos, AFailedReadIsError100NotTheEndOfTheFile) {
  // Every read of /proc/self/mem from its start fails with an I/O error.
  fs::path dir = fixture::TempDir("dos-read-error");
  fs::create_symlink("/proc/self/mem", dir / "list.txt");
  std::ostringstream out;
  Dos dos(dir, out, "");
  const uint32_t place = FaultPlace(0x0005, 0x0200);
  TextFile text;
  // The open succeeds, since the link leads to a regular file; the error comes with the first
  // read. The place given here is kept with the text file and returns in the RunError.
  dos.OpenText("list.txt", text, place);
  try {
    // Eof has to read ahead to answer. If it took the error for the end, a loop that runs until
    // Eof would accept a list cut short as complete.
    dos.Eof(text);
    ADD_FAILURE() << "a failed read taken for the end of the file";
  } catch (const RunError& e) {
    EXPECT_EQ(e.Code, 100);
    EXPECT_EQ(e.Place, place) << "reported where the file was opened";
  }
  EXPECT_EQ(ErrorCodeOf([&] { dos.ReadLine(text); }), 100);
  ByteFile bytes;
  dos.OpenRead("list.txt", bytes);
  EXPECT_EQ(ErrorCodeOf([&] { dos.ReadByte(bytes); }), 100);
}

TEST(FilesThatNeverEnd, OnlyRegularFilesAreOpened) {
  fs::path dir = fixture::TempDir("dos-not-regular");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_symlink("/dev/full", dir / "full");
  fs::create_directory(dir / "folder");
  std::ostringstream out;
  Dos dos(dir, out, "");
  // Opening a FIFO that has no writer would block, and reading /dev/zero would never finish, so
  // these names must be refused before anything is read from or written to them.
  for (const char* name : {"fifo", "zero", "full", "folder"}) {
    ByteFile bytes;
    EXPECT_EQ(dos.TryOpenRead(name, bytes), 5) << name;
    EXPECT_EQ(bytes.Handle, nullptr) << name;
    TextFile text;
    EXPECT_EQ(ErrorCodeOf([&] { dos.OpenText(name, text); }), 5) << name;
    EXPECT_EQ(dos.CreateText(name), 5) << name;
    EXPECT_EQ(dos.AppendLine(name, "line"), 5) << name;
    EXPECT_EQ(dos.AppendLineQuiet(name, "line"), 5) << name;
  }
  // CreateText was called on the FIFO too; it must not have put a regular file in its place.
  EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
}

TEST(Dos, ADirectoryWithoutSearchPermissionIsAccessDenied) {
  // Permissions bind only a user other than root: as root the check runs in a
  // child process that has given up root for the user nobody.
  fs::path dir = fixture::TempDir("dos-denied");
  fixture::WriteText(dir / "ep" / "dir.dat", "a\r\n");
  // Without the search right a folder's names can still be listed, but nothing in it can be opened
  // or created.
  fs::permissions(dir / "ep", fs::perms::owner_read | fs::perms::owner_write);
  // The child runs as another user and needs the right to pass through this directory to reach ep.
  fs::permissions(dir, fs::perms::all);
  auto codes = [&] {
    std::ostringstream out;
    Dos dos(dir, out, "");
    ByteFile bytes;
    TextFile text;
    return std::vector<int>{dos.TryOpenRead("ep\\dir.dat", bytes),
                            ErrorCodeOf([&] { dos.OpenText("ep\\dir.dat", text); }),
                            dos.CreateText("ep\\new.log"), dos.AppendLine("ep\\dir.dat", "x")};
  };
  const std::vector<int> denied = {5, 5, 5, 5};
  if (::geteuid() != 0) {
    EXPECT_EQ(codes(), denied);
  } else {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // A failed expectation in the child would not be seen by this process, so the child only sends
    // its four codes through the pipe and the parent compares them. It leaves with _exit, which
    // keeps it from running further tests or flushing output buffers copied from the parent.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      // The group goes first: once the user is no longer root, setgid would be refused. Exit code
      // 2 reports that root could not be given up, 3 a short write.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      std::vector<int> got = codes();
      ssize_t n = ::write(pipeEnds[1], got.data(), got.size() * sizeof(int));
      ::_exit(n == static_cast<ssize_t>(got.size() * sizeof(int)) ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    std::vector<int> got(denied.size(), -1);
    // The parent's own writing end is closed by now, so the read returns 0 if the child ends
    // without writing; with it open the read would wait forever.
    ssize_t n = ::read(pipeEnds[0], got.data(), got.size() * sizeof(int));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // This comes before the check of n, because a child that left with 2 has written nothing.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot give up root here";
    ASSERT_EQ(n, static_cast<ssize_t>(got.size() * sizeof(int)));
    EXPECT_EQ(got, denied);
  }
  // The owner gets the search right back so that the folder can be emptied and removed again.
  fs::permissions(dir / "ep", fs::perms::owner_all);
}

TEST(Dos, AFailedWriteToStandardOutputIsError101) {
  std::ostringstream closed;
  // With badbit set each write to the stream fails. WriteLine turns that into error 101, while
  // WriteLineQuiet drops it, as its line may itself be the report of an error.
  closed.setstate(std::ios::badbit);
  Dos dos(fixture::TempDir("dos-stdout"), closed, "");
  EXPECT_EQ(ErrorCodeOf([&] { dos.WriteLine("Mouse not found !"); }), 101);
  EXPECT_EQ(ErrorCodeOf([&] { dos.WriteLineQuiet("Runtime error 002 at 0001:0D00."); }), -1);
}
