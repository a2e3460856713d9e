// The Debian package, made by CPack from the build: lintian accepts it, and
// the programs play from its files where Debian puts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install_support.h"
#include "support/fixture.h"
#include "x_session.h"

namespace fs = std::filesystem;
using installed::Files;
using xsession::Finished;
using xsession::RunToEnd;

namespace {

TEST(DebianPackage, LintianAcceptsItAndTheGamePlaysFromItsFiles) {
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian"}) {
    if (!xsession::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const fs::path root = fixture::TempDir("package");
  Finished made = RunToEnd({KESTROM_CPACK, "-G", "DEB", "-B", (root / "out").string(), "--config",
                            std::string(KESTROM_BUILD_DIR) + "/CPackConfig.cmake"},
                           {}, root);
  ASSERT_EQ(made.Code, 0) << made.Out << made.Err;
  const fs::path deb = root / "out" / ("kestrom_" + std::string(KESTROM_VERSION) + "_amd64.deb");
  ASSERT_TRUE(fs::exists(deb)) << made.Out;

  // No errors and no warnings; the information tags kept are in the README.
  Finished lint = RunToEnd({"lintian", deb.string()}, {}, root);
  EXPECT_EQ(lint.Code, 0) << lint.Out << lint.Err;
  EXPECT_EQ(lint.Out, "");

  // Every tag lintian knows: none of a missing hardening feature or of a
  // section the binaries need not carry, and still no warning.
  Finished pedantic = RunToEnd({"lintian", "--pedantic", "-I", deb.string()}, {}, root);
  EXPECT_EQ(pedantic.Code, 0) << pedantic.Out << pedantic.Err;
  for (const std::string& line : fixture::Lines(pedantic.Out)) {
    EXPECT_FALSE(line.starts_with("E:") || line.starts_with("W:")) << line;
    EXPECT_EQ(line.find(" hardening-"), std::string::npos) << line;
    EXPECT_EQ(line.find(" binary-has-unneeded-section"), std::string::npos) << line;
  }

  // The dependencies come from the binaries.
  Finished depends = RunToEnd({"dpkg-deb", "-f", deb.string(), "Depends"}, {}, root);
  EXPECT_NE(depends.Out.find("libsdl2-2.0-0"), std::string::npos) << depends.Out;
  EXPECT_NE(depends.Out.find("libpng16-16"), std::string::npos) << depends.Out;

  // Unpacked as dpkg would install it: the programs in /usr/games, the menu
  // entry, the icons and the data beside them.
  const fs::path usr = root / "files" / "usr";
  ASSERT_EQ(RunToEnd({"dpkg-deb", "-x", deb.string(), (root / "files").string()}, {}, root).Code,
            0);
  const std::string id = KESTROM_APP_ID;
  for (const std::string& file : std::vector<std::string>{
           "games/kestrom", "games/kestrom-headless", "games/kestrom-epconv",
           "share/applications/" + id + ".desktop", "share/metainfo/" + id + ".metainfo.xml",
           "share/icons/hicolor/256x256/apps/" + id + ".png", "share/kestrom/game2.pal",
           "share/kestrom/ep/dir.dat", "share/man/man6/kestrom.6.gz",
           "share/doc/kestrom/copyright"})
    EXPECT_TRUE(fs::exists(usr / file)) << file;

  const std::vector<std::string> data = Files(usr / "share" / "kestrom");
  const fs::path home = root / "home";
  const fs::path elsewhere = fixture::TempDir("package-elsewhere");
  Finished r =
      RunToEnd({(usr / "games" / "kestrom-headless").string(), "--seed", "4", "--frames", "5"},
               installed::PlayerEnvironment(home), elsewhere);
  EXPECT_EQ(r.Code, 0) << r.Out << r.Err;
  EXPECT_EQ(fixture::Lines(r.Out), installed::ClosingText());
  EXPECT_EQ(Files(home / ".local" / "share" / "kestrom"),
            (std::vector<std::string>{"errors.log", "kestrom.log"}));
  EXPECT_EQ(Files(usr / "share" / "kestrom"), data);  // the package's data is never written
  EXPECT_EQ(Files(elsewhere), std::vector<std::string>{});
}

}  // namespace
