/*
 * Checks the game's log on real files: LogOpen creates or empties the file, returns the DOS code
 * and hands the name back in log, and LogLine appends to that name, leaving its code in LogResult
 * instead of throwing.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "shell/gl_log.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

TEST(Log, OpenEmptiesTheFileAndLinesAreAppendedWithCrLf) {
  fs::path dir = fixture::TempDir("log");
  fixture::WriteText(dir / "kestrom.log", "left over\r\n");
  std::ostringstream out;
  Dos dos(dir, out, "");
  LogModule m;
  std::string log;
  EXPECT_EQ(LogOpen(m, dos, "kestrom.log", log), 0);
  EXPECT_EQ(log, "kestrom.log");
  EXPECT_EQ(fixture::ReadText(dir / "kestrom.log"), "");
  LogLine(m, dos, "Init SinTable...", log);
  std::string full(255, 'z');
  LogLine(m, dos, full, log);
  EXPECT_EQ(fixture::ReadText(dir / "kestrom.log"), "Init SinTable...\r\n" + full + "\r\n");
  EXPECT_EQ(m.LogResult, 0);
}

TEST(Log, ADeletedLogStaysSilent) {
  fs::path dir = fixture::TempDir("log-deleted");
  std::ostringstream out;
  Dos dos(dir, out, "");
  LogModule m;
  std::string log;
  LogOpen(m, dos, "kestrom.log", log);
  // LogLine appends only to a file that exists, so the log is not made anew and LogResult becomes
  // 2.
  fs::remove(dir / "kestrom.log");
  LogLine(m, dos, "killing stars...", log);
  EXPECT_FALSE(fs::exists(dir / "kestrom.log"));
  EXPECT_EQ(m.LogResult, 2);
}

TEST(Log, ALogThatCannotBeCreatedIsSilent) {
  fs::path dir = fixture::TempDir("log-nodir");
  std::ostringstream out;
  Dos dos(dir, out, "");
  LogModule m;
  std::string log;
  EXPECT_EQ(LogOpen(m, dos, "nodir\\kestrom.log", log), 3);
  // The line is written despite the failed open and must return normally; LogResult alone shows
  // that it was lost.
  LogLine(m, dos, "x", log);
  EXPECT_NE(m.LogResult, 0);
}
