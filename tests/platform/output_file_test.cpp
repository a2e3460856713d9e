// Files written whole or not at all: a temporary file beside the target,
// renamed over it once complete; links followed, devices written straight,
// and nothing removed that the writer did not make.
#include "platform/files/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// The names in a directory, sorted because the iterator promises no order; the tests compare whole
// lists to show that no temporary file stays behind.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Three endings of a write are tried on one file: abandoned by call, dropped by leaving the scope,
// and committed. Only the last may change the target.
TEST(OutputFile, TheTargetChangesOnlyWhenTheWholeFileIsCommitted) {
  const fs::path dir = fixture::TempDir("output-file-commit");
  const fs::path target = dir / "out.txt";
  fixture::WriteText(target, "before");
  // A mode that a newly made file would not usually get, so the check at the end can tell whether
  // it was carried over to the replacement.
  fs::permissions(target, fs::perms(0640));
  {
    OutputFile f;
    ASSERT_TRUE(f.Open(target.string()));
    ASSERT_TRUE(f.Write("half of it"));
    EXPECT_EQ(fixture::ReadText(target), "before") << "nothing shows before the commit";
    // Only the number of files is checked; the temporary file's name is left to the writer.
    EXPECT_EQ(Names(dir).size(), 2u) << "the temporary file beside it";
    f.Abandon();
  }
  EXPECT_EQ(fixture::ReadText(target), "before");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
  {
    OutputFile f;
    ASSERT_TRUE(f.Open(target.string()));
    ASSERT_TRUE(f.Write("after"));
  }  // dropped unfinished: abandoned
  EXPECT_EQ(fixture::ReadText(target), "before");
  std::string reason;
  ASSERT_TRUE(WriteWholeFile(target.string(), "after", reason)) << reason;
  EXPECT_EQ(fixture::ReadText(target), "after");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640)) << "the file's mode is kept";
  EXPECT_EQ(Names(dir), std::vector<std::string>{"out.txt"});
}

// The false given to Open means that an existing file must not be replaced.
TEST(OutputFile, AFileThatMayNotBeReplacedIsLeftAloneAndANewOneHoldsItsName) {
  const fs::path dir = fixture::TempDir("output-file-keep");
  fixture::WriteText(dir / "taken", "mine");
  OutputFile f;
  // Cleared first so that an old error can't pass for the EEXIST expected from Open.
  errno = 0;
  EXPECT_FALSE(f.Open((dir / "taken").string(), false));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(fixture::ReadText(dir / "taken"), "mine");
  // The name is held from the start, and let go of when nothing is written.
  ASSERT_TRUE(f.Open((dir / "free").string(), false));
  EXPECT_TRUE(fs::exists(dir / "free"));
  OutputFile other;
  // A second writer is refused although nothing has been written yet: the empty file made by the
  // first Open already counts as taken.
  EXPECT_FALSE(other.Open((dir / "free").string(), false));
  f.Abandon();
  EXPECT_EQ(Names(dir), std::vector<std::string>{"taken"});
  // The same object can be opened again after Abandon, and the name is free once more.
  ASSERT_TRUE(f.Open((dir / "free").string(), false));
  ASSERT_TRUE(f.Write("new") && f.Commit()) << f.Reason();
  EXPECT_EQ(fixture::ReadText(dir / "free"), "new");
}

TEST(OutputFile, ALinkIsFollowedAndStays) {
  const fs::path dir = fixture::TempDir("output-file-link");
  fs::create_directory(dir / "real");
  fixture::WriteText(dir / "real" / "file", "before");
  // The link's target is relative, so it has to be resolved from the link's directory and not from
  // the working directory.
  fs::create_symlink("real/file", dir / "link");
  fs::create_symlink("real/not-yet", dir / "dangling");
  std::string reason;
  ASSERT_TRUE(WriteWholeFile((dir / "link").string(), "after", reason)) << reason;
  // The link points at nothing yet; the write has to make real/not-yet and not put a plain file in
  // the link's place.
  ASSERT_TRUE(WriteWholeFile((dir / "dangling").string(), "made", reason)) << reason;
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
  EXPECT_EQ(fixture::ReadText(dir / "real" / "file"), "after");
  EXPECT_EQ(fixture::ReadText(dir / "real" / "not-yet"), "made");
  EXPECT_EQ(Names(dir / "real"), (std::vector<std::string>{"file", "not-yet"}));
}

// Each path fails for a different cause or by a different route. /dev/full is the Linux device on
// which every write fails for want of space, reached once by name and once through a link.
TEST(OutputFile, FailuresGiveTheSystemsReasonAndRemoveNothingOfTheUsers) {
  const fs::path dir = fixture::TempDir("output-file-fail");
  fs::create_directory(dir / "dir");
  fs::create_symlink("/dev/full", dir / "full");
  struct Case {
    fs::path path;
    std::string reason;
  };
  const Case cases[] = {
      {dir / "dir", "Is a directory"},
      {dir / "none" / "x", "No such file or directory"},
      {"/dev/full", "No space left on device"},
      {dir / "full", "No space left on device"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(WriteWholeFile(c.path.string(), std::string(10000, 'x'), reason)) << c.path;
    EXPECT_EQ(reason, c.reason) << c.path;
  }
  struct stat st {};
  // lstat looks at the name itself, so a link put in the device's place would show. A rename over
  // it would have left a regular file, which the next check rules out.
  ASSERT_EQ(::lstat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(fs::is_symlink(dir / "full"));
  EXPECT_TRUE(fs::is_directory(dir / "dir"));
  // Neither a temporary file nor the directory "none" may have been made on the way.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"dir", "full"}));
}

}  // namespace
