/*
 * Checks how the game's data directory and the player's directory are chosen, made and reported
 * on. Place lays out a small directory tree with a made-up host, and Env stands in for the
 * environment, so the choices do not depend on the machine running the tests. FindDirectories
 * combines options, environment and host; the other functions then work on the paths. The last
 * test alone asks the real host.
 */
#include "platform/files/directories.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

struct Place {
  // Members are initialised in the order declared, and each path is built from the ones above it,
  // so Root must stay first and Host last.
  fs::path Root = fixture::TempDir("directories");
  fs::path Work = Root / "work";
  fs::path Prefix = Root / "prefix";
  HostPlaces Host{Work, Prefix / "bin", Root / "installed", Root / "passwd-home"};

  Place() {
    fs::create_directories(Work);
    // This one file marks a directory as holding the game's data. The tests spell its name in
    // three different cases, since the search ignores case.
    fixture::WriteText(Prefix / "share" / "kestrom" / "GAME2.PAL", "");
  }
};

// Gives a lookup that answers like getenv: null for a missing name, an empty string for one set to
// nothing. The lambda owns a copy of the map, and the pointers it returns point into that copy, so
// they must not outlive it.
EnvLookup Env(const std::map<std::string, std::string>& vars) {
  return [vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(Directories,
     TheDataDirectoryIsTheFirstOfTheOptionTheVariableTheWorkingDirectoryAndTheInstallation) {
  Place p;
  const fs::path beside = p.Prefix / "share" / "kestrom";
  struct Case {
    std::string Option;
    std::map<std::string, std::string> Env;
    bool WorkHoldsData;
    bool PrefixHoldsData;
    fs::path Data;
  };
  // A relative option is taken from the working directory and wins even though "opt" does not
  // exist. The trailing slash of the variable is dropped, which matters because paths with and
  // without it compare unequal.
  const Case cases[] = {
      {"opt", {{"KESTROM_DATA", "/var/env"}}, true, true, p.Work / "opt"},
      {"", {{"KESTROM_DATA", "/var/env/"}}, true, true, "/var/env"},
      {"", {{"KESTROM_DATA", ""}}, true, true, p.Work},  // an empty variable is not set
      {"", {}, true, true, p.Work},
      {"", {}, false, true, beside},
      {"", {}, false, false, p.Root / "installed"},
  };
  for (const Case& c : cases) {
    // The cases share one tree, so a file left by the case before would make the working directory
    // count as data again.
    fs::remove(p.Work / "Game2.Pal");
    if (c.WorkHoldsData) fixture::WriteText(p.Work / "Game2.Pal", "");
    HostPlaces host = p.Host;
    // The file under the prefix stays in place; moving the program elsewhere is what hides it,
    // because that directory is looked for next to the program's own.
    if (!c.PrefixHoldsData) host.ProgramDir = p.Root / "elsewhere" / "bin";
    Directories d = FindDirectories({c.Option, ""}, Env(c.Env), host);
    EXPECT_EQ(d.Data, c.Data) << c.Option;
  }
}

TEST(Directories, ThePlayersDirectoryIsTheWorkingDirectoryOnlyWhenTheDataCameFromIt) {
  Place p;
  fixture::WriteText(p.Work / "game2.pal", "");
  const fs::path xdgDefault = "/home/player/.local/share/kestrom";
  struct Case {
    DirectoryOptions Options;
    std::map<std::string, std::string> Env;
    fs::path Home;
  };
  // The order is the option, KESTROM_HOME, the shared working directory, XDG_DATA_HOME, HOME, and
  // last the home from the host. Naming the working directory as an option does not count as
  // sharing it, though the path is the same.
  const Case cases[] = {
      {{}, {{"HOME", "/home/player"}}, p.Work},  // one directory, as on DOS
      {{"", "mine"}, {{"KESTROM_HOME", "/var/kh"}}, p.Work / "mine"},
      {{}, {{"KESTROM_HOME", "/var/kh"}}, "/var/kh"},
      {{p.Work.string(), ""}, {{"HOME", "/home/player"}}, xdgDefault},  // asked for: not DOS
      {{p.Work.string(), ""}, {{"HOME", "/home/player"}, {"XDG_DATA_HOME", "/x"}}, "/x/kestrom"},
      {{p.Work.string(), ""}, {{"HOME", "/home/player"}, {"XDG_DATA_HOME", "x"}}, xdgDefault},
      {{p.Work.string(), ""}, {}, p.Root / "passwd-home" / ".local" / "share" / "kestrom"},
      // A relative HOME is ignored as a relative XDG_DATA_HOME is.
      {{p.Work.string(), ""},
       {{"HOME", "player"}},
       p.Root / "passwd-home" / ".local" / "share" / "kestrom"},
      {{p.Work.string(), ""}, {{"HOME", "player"}, {"XDG_DATA_HOME", "/x"}}, "/x/kestrom"},
  };
  for (const Case& c : cases) {
    Directories d = FindDirectories(c.Options, Env(c.Env), p.Host);
    EXPECT_EQ(d.Home, c.Home) << c.Options.Data << " / " << c.Options.Home;
  }
}

TEST(Directories, ThePlayersDirectoryIsMadeUnlessItIsTheDataDirectory) {
  Place p;
  const fs::path data = p.Root / "data-not-there";
  MakePlayerDirectory({data, data});
  EXPECT_FALSE(fs::exists(data)) << "a run in one directory makes nothing";
  const fs::path home = p.Root / "a" / "b" / "kestrom";
  MakePlayerDirectory({p.Work, home});
  EXPECT_TRUE(fs::is_directory(home));
  // An ordinary file as the parent makes creation fail for every user, root included.
  fixture::WriteText(p.Root / "file", "");
  MakePlayerDirectory({p.Work, p.Root / "file" / "kestrom"});  // cannot be made: no complaint
}

TEST(Directories, APlayersDirectoryThatCannotBeUsedIsNamedWithTheReason) {
  Place p;
  fixture::WriteText(p.Root / "file", "");
  fs::create_directories(p.Root / "locked");
  fs::permissions(p.Root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // Root may write whatever the mode says, so the expected result for the locked directory is
  // decided by asking the system.
  const bool rootIgnoresModes = access((p.Root / "locked").c_str(), W_OK) == 0;
  struct Case {
    fs::path Home;
    std::string Reason;  // empty: usable
  };
  // The reasons are the system's own error texts. A name of 5000 letters is beyond what the file
  // system accepts.
  const Case cases[] = {
      {p.Work, ""},
      {p.Root / "file", "Not a directory"},
      {p.Root / "file" / "kestrom", "Not a directory"},
      {p.Root / "missing", "No such file or directory"},
      {p.Root / std::string(5000, 'k'), "File name too long"},
      {p.Root / "locked", rootIgnoresModes ? "" : "Permission denied"},
  };
  for (const Case& c : cases) {
    const std::string note = UnusablePlayerDirectory("kestrom", c.Home);
    if (c.Reason.empty()) {
      EXPECT_EQ(note, "") << c.Home;
    } else {
      EXPECT_EQ(note, "kestrom: cannot keep the player's files in " + c.Home.string() + ": " +
                          c.Reason + "; playing on without logs, screenshots and recordings");
    }
  }
  // Gives the owner full access again, so the restricted mode does not outlast the test.
  fs::permissions(p.Root / "locked", fs::perms::owner_all);
}

TEST(Directories, ADataDirectoryWithoutTheGamesDataNamesTheInstalledOne) {
  Place p;
  const fs::path beside = p.Prefix / "share" / "kestrom";
  EXPECT_EQ(InstalledData(p.Host), beside);
  // No note is due when the directory asked about holds the data itself.
  EXPECT_EQ(NoGameDataNote("kestrom", beside, p.Host), "");
  EXPECT_EQ(NoGameDataNote("kestrom", p.Work, p.Host),
            "kestrom: " + p.Work.string() +
                " holds no game data (no game2.pal); the installed data is in " + beside.string());
  HostPlaces moved = p.Host;
  moved.ProgramDir = p.Root / "elsewhere" / "bin";
  // The fallback is returned without a check that it exists: nothing here creates "installed".
  EXPECT_EQ(InstalledData(moved), p.Root / "installed");
  EXPECT_EQ(NoGameDataNote("kestrom-headless", p.Work, moved),
            "kestrom-headless: " + p.Work.string() +
                " holds no game data (no game2.pal); the installed data is in " +
                (p.Root / "installed").string());
}

TEST(Directories, ThisHostKnowsTheProgramsDirectory) {
  // Even with null passed in, the program's directory must be found and must exist.
  HostPlaces host = ThisHost(nullptr);
  EXPECT_EQ(host.WorkDir, fs::current_path());
  EXPECT_TRUE(fs::exists(host.ProgramDir));
  EXPECT_TRUE(host.InstallData.is_absolute());
  EXPECT_EQ(host.InstallData.filename(), "kestrom");
}

}  // namespace
