/*
 * Runs RegisterVersion against a Dos built on a temporary directory and a string stream, then
 * checks the two places it can write to: VERSION.LOG in that directory and the stream. The
 * argument given to Dos decides whether a banner is logged, and a log that can't be written ends
 * the call with a ProgramStop.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "shell/versiong.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

TEST(Version, BannersAreWrittenOnlyForTheExactArgument) {
  // "Version" differs in case alone and "VERSION2" in its tail alone, so neither a caseless nor a
  // prefix match would pass.
  for (const char* arg : {"", "version", "VERSION2", "Version"}) {
    fs::path dir = fixture::TempDir("version-none");
    std::ostringstream out;
    Dos dos(dir, out, arg);
    RegisterVersion(dos, Banner("gl_vgr", "V1.0"));
    EXPECT_FALSE(fs::exists(dir / "VERSION.LOG")) << arg;
  }
}

TEST(Version, TheFileIsCreatedAndGrows) {
  fs::path dir = fixture::TempDir("version-grow");
  std::ostringstream out;
  Dos dos(dir, out, "VERSION");
  RegisterVersion(dos, Banner("gl_vgr", "V1.0"));
  RegisterVersion(dos, Banner("maus", "V1.0"));
  // Four spaces follow each field whatever its length; nothing is padded to a column.
  EXPECT_EQ(fixture::ReadText(dir / "VERSION.LOG"), "gl_vgr    V1.0    " + std::string(MakersMark) +
                                                        "\r\nmaus    V1.0    " +
                                                        std::string(MakersMark) + "\r\n");
  EXPECT_EQ(out.str(), "");
}

TEST(Version, AnUnwritableLogGivesTwoLinesAndExitCodeOne) {
  fs::path dir = fixture::TempDir("version-fail");
  fs::create_directories(dir / "VERSION.LOG");  // a directory: neither opened nor created
  std::ostringstream out;
  Dos dos(dir, out, "VERSION");
  try {
    RegisterVersion(dos, Banner("gl_vgr", "V1.0"));
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& s) {
    EXPECT_EQ(s.Code, 1);
  }
  EXPECT_EQ(out.str(), "VersionGenerator V1.0  " + std::string(MakersMark) +
                           "\nFehler beim schreiben in die VERSION.LOG  !\n");
}
