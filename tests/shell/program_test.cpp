// The program run end to end: kestrom-headless on small data sets.
#include "shell/program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "shell/versiong.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using fixture::Lines;
using fixture::ReadText;
using fixture::RunHeadless;

namespace {

// The whole log of a run that ends normally, from the tables to the return to text mode. Tests
// compare it letter for letter, so the strings must keep the spelling the program writes. The
// count sets only the ship lines; the explosion pictures are the same in each run.
std::vector<std::string> ExpectedStartLog(int pictures) {
  std::vector<std::string> log = {"Init SinTable...", "Init CosTable...", "setting Dreh2D...",
                                  "loading D2D-Pictures from ep\\dir.dat..."};
  for (int n = 1; n <= pictures; ++n)
    log.push_back("    " + std::to_string(n) + ": ep\\ship" + std::to_string(n) + ".ep...");
  log.push_back("setting V2D...");
  // The label is the digit at the end of the file name: index 6 of "b2boom1" is 1. The names in
  // the next loop are one letter shorter, hence index 5 there.
  for (const char* f : {"b2boom1", "b2boom2", "b2boom3"})
    log.push_back(std::string("    ") + f[6] + ": ep\\" + f + ".ep...");
  for (const char* f : {"bboom1", "bboom2", "bboom3"})
    log.push_back(std::string("    ") + f[5] + ": ep\\" + f + ".ep...");
  for (int i = 1; i <= 7; ++i)
    log.push_back("    " + std::to_string(i) + ": ep\\iboom" + std::to_string(i) + "k.ep...");
  for (const char* line :
       {"searching mouse...", "init mouse...", "setting up timer...", "Loading Stars...",
        "Init vga...", "Loading game2.pal...", "setting up 2 virtual pages...",
        "loaing Hintergrund: bgpic.ep", "loading buttons...", "clear Dreh2D...", "clear V2D...",
        "restoring timer...", "killing stars...", "del 2 virual pages...", "setting textmode..."})
    log.push_back(line);
  return log;
}

std::string LastLine(const fs::path& p) {
  std::vector<std::string> lines = Lines(ReadText(p));
  // A log without lines gives an empty string, since back() on an empty vector is undefined.
  return lines.empty() ? "" : lines.back();
}

}  // namespace

TEST(Program, ANormalRunLogsEveryStageAndEndsWithTheFourLines) {
  fs::path dir = fixture::TempDir("program-normal");
  fixture::WriteData(dir, {.Pictures = 3});
  fixture::RunResult r = RunHeadless({"--data", dir.string(), "--seed", "1", "--frames", "5"});
  EXPECT_EQ(r.Code, 0) << r.Out << r.Err;
  EXPECT_EQ(r.Out, std::string(CreditLine) + "\nbugs:\n\nselten Gleitkommafehler\n");
  std::string log = ReadText(dir / "kestrom.log");
  EXPECT_EQ(Lines(log), ExpectedStartLog(3));
  // Every line ends in CR LF.
  size_t crlf = 0;
  // The bound is written as i + 1 < size because size() - 1 would wrap round to a huge number for
  // an empty log. One pair for each expected line means that no line ends in a bare LF.
  for (size_t i = 0; i + 1 < log.size(); ++i)
    crlf += log[i] == '\r' && log[i + 1] == '\n';
  EXPECT_EQ(crlf, ExpectedStartLog(3).size());
  // An ordinary run creates errors.log and leaves it empty, whereas VERSION.LOG appears only when
  // the run is given the VERSION argument.
  EXPECT_TRUE(fs::exists(dir / "errors.log"));
  EXPECT_EQ(fs::file_size(dir / "errors.log"), 0u);
  EXPECT_FALSE(fs::exists(dir / "VERSION.LOG"));
}

TEST(Program, VersionAppendsTheEightBannersOnEveryStart) {
  fs::path dir = fixture::TempDir("program-version");
  fixture::WriteData(dir, {.Pictures = 1});
  // Two starts with eight banners each must leave 16 lines; a second start that replaced the file
  // would leave 8.
  for (int run = 0; run < 2; ++run) {
    fixture::RunResult r =
        RunHeadless({"--data", dir.string(), "--seed", "1", "--frames", "1", "--arg", "VERSION"});
    EXPECT_EQ(r.Code, 0) << r.Out << r.Err;
  }
  std::vector<std::string> lines = Lines(ReadText(dir / "VERSION.LOG"));
  ASSERT_EQ(lines.size(), 16u);
  const char* modules[] = {"VersionG", "gl_vgr",   "maus",     "gl_fade",
                           "gl_speed", "gl_exist", "gl_frame", "gl_log"};
  for (size_t i = 0; i < 16; ++i) {
    // rfind with position 0 matches only at the start, so this is a prefix test. i % 8 takes the
    // second start's lines through the same module order.
    EXPECT_EQ(lines[i].rfind(modules[i % 8], 0), 0u) << lines[i];
  }
  EXPECT_EQ(lines[0], "VersionG    V1.0     " + std::string(MakersMark));
  EXPECT_EQ(lines[4], "gl_speed    V0.3    " + std::string(MakersMark));
  EXPECT_EQ(lines[7], "gl_log    V1.2    " + std::string(MakersMark));

  // The argument is matched with its case: "version" starts an ordinary run and the file keeps its
  // 16 lines.
  fixture::RunResult lower =
      RunHeadless({"--data", dir.string(), "--seed", "1", "--frames", "1", "--arg", "version"});
  EXPECT_EQ(lower.Code, 0);
  EXPECT_EQ(Lines(ReadText(dir / "VERSION.LOG")).size(), 16u);
}

TEST(Program, AnUnwritableVersionLogStopsWithExitCodeOne) {
  fs::path dir = fixture::TempDir("program-version-fail");
  fixture::WriteData(dir, {.Pictures = 1});
  // A directory under this name makes the write fail even for root, which a read-only file would
  // not.
  fs::create_directories(dir / "VERSION.LOG");
  fixture::RunResult r =
      RunHeadless({"--data", dir.string(), "--seed", "1", "--frames", "1", "--arg", "VERSION"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(Lines(r.Out),
            (std::vector<std::string>{"VersionGenerator V1.0  " + std::string(MakersMark),
                                      "Fehler beim schreiben in die VERSION.LOG  !"}));
  // The version step comes before the log is opened, so a stop there leaves no kestrom.log.
  EXPECT_FALSE(fs::exists(dir / "kestrom.log"));
}

// Two kinds of stop are covered. Runtime errors end with their own code and one line of text; a
// missing mouse or background is handled by the game and ends with 0. In both, the log breaks off
// at the stage that was running.
TEST(Program, FailuresStopWhereTheyHappen) {
  struct Case {
    const char* name;
    fixture::Options data;
    std::vector<std::string> extra;
    int code;
    std::string out;  // "Runtime error NNN" is matched as a prefix
    std::string lastLog;
  };
  // The two palette cases differ in where they fail: with 827 bytes the file opens and then ends
  // early, which is 100, while 0 bytes gives 2, the code of a missing file.
  const Case cases[] = {
      {"no-dir",
       {.DirFile = false},
       {},
       2,
       "Runtime error 002 at ",
       "loading D2D-Pictures from ep\\dir.dat..."},
      {"short-palette",
       {.PaletteBytes = 827},
       {},
       100,
       "Runtime error 100 at ",
       "Loading game2.pal..."},
      {"no-palette", {.PaletteBytes = 0}, {}, 2, "Runtime error 002 at ", "Loading game2.pal..."},
      {"no-mouse", {}, {"--no-mouse"}, 0, "Mouse not found !\n", "searching mouse..."},
      {"no-background", {.Background = false}, {}, 0, "", "loaing Hintergrund: bgpic.ep"},
  };
  for (const Case& c : cases) {
    fs::path dir = fixture::TempDir(std::string("program-") + c.name);
    // The table is const, so the options are copied before the picture count is set for all cases
    // alike.
    fixture::Options o = c.data;
    o.Pictures = 2;
    fixture::WriteData(dir, o);
    std::vector<std::string> args = {"--data", dir.string(), "--seed", "1", "--frames", "3"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    fixture::RunResult r = RunHeadless(args);
    EXPECT_EQ(r.Code, c.code) << c.name;
    // The place after "at" is left open, so only the start is compared. The check for a single
    // line then makes sure that the closing text of a normal run did not follow.
    if (c.out.rfind("Runtime error", 0) == 0) {
      EXPECT_EQ(r.Out.rfind(c.out, 0), 0u) << c.name << ": " << r.Out;
      EXPECT_EQ(Lines(r.Out).size(), 1u) << c.name;
    } else {
      EXPECT_EQ(r.Out, c.out) << c.name;
    }
    // The last line also shows that the stages of an orderly end, such as "restoring timer...",
    // were not logged.
    EXPECT_EQ(LastLine(dir / "kestrom.log"), c.lastLog) << c.name;
  }
}

TEST(Program, SameSeedAndScriptGiveTheSameRun) {
  fs::path dir = fixture::TempDir("program-replay");
  fixture::WriteData(dir, {.Pictures = 15});
  // The seed stands in the script, so the runs are started without --seed. The input ends at frame
  // 20, before the screen is dumped at 25 and the state at 30.
  fixture::WriteText(dir / "input.txt",
                     "seed 99\n2 mouse 100 50\n3 press left\n5 mouse 200 150\n8 release left\n"
                     "9 key s\n10 key f\n12 press alt\n14 key pgup\n16 release alt\n20 key t\n");
  std::vector<std::string> outputs;
  std::vector<std::vector<uint8_t>> screens;
  std::vector<std::string> states;
  for (int run = 0; run < 2; ++run) {
    fs::path dump = dir / ("screen" + std::to_string(run) + ".raw");
    fs::path state = dir / ("state" + std::to_string(run) + ".json");
    fixture::RunResult r =
        RunHeadless({"--data", dir.string(), "--script", (dir / "input.txt").string(), "--frames",
                     "30", "--dump", "25:" + dump.string(), "--state", "30:" + state.string()});
    EXPECT_EQ(r.Code, 0) << r.Err;
    // The log has to be read inside the loop, because the next run uses the same directory and
    // empties it.
    outputs.push_back(r.Out + ReadText(dir / "kestrom.log"));
    screens.push_back(fixture::ReadBytes(dump));
    states.push_back(ReadText(state));
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  // 64000 is 320 times 200, one byte for each pixel. Without this check two missing or empty dumps
  // would count as equal; the check for an empty state below serves the same end.
  ASSERT_EQ(screens[0].size(), 64000u);
  EXPECT_EQ(screens[0], screens[1]);
  EXPECT_FALSE(states[0].empty());
  EXPECT_EQ(states[0], states[1]);
}

namespace {

// A data set of two pictures in which one file is replaced by what make(path) puts there.
struct Replaced {
  const char* file;     // relative to the data directory
  const char* lastLog;  // the stage that fails
};

// One file from each loading stage that ends in a runtime error when its open fails. The
// background is left out because the game handles that open itself; tests that need it add it. The
// line for ship2 relies on the two pictures DataWith writes.
const Replaced kDataFiles[] = {
    {"ep/dir.dat", "loading D2D-Pictures from ep\\dir.dat..."},
    {"ep/ship2.ep", "    2: ep\\ship2.ep..."},
    {"ep/iboom3k.ep", "    3: ep\\iboom3k.ep..."},
    {"game2.pal", "Loading game2.pal..."},
};

fs::path DataWith(const std::string& name, const char* file,
                  const std::function<void(const fs::path&)>& make) {
  fs::path dir = fixture::TempDir(name);
  fixture::WriteData(dir, {.Pictures = 2});
  // The name has to be free first, since mkfifo and create_symlink fail on an existing one.
  // Removing a file that is not there is no error, so this also works for logs that the data set
  // may not contain.
  fs::remove(dir / file);
  make(dir / file);
  return dir;
}

void MakeFifo(const fs::path& p) {
  // ASSERT_EQ leaves by a plain return, so it can stand only in a function that returns void.
  ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
}

// Started with an ordinary run's arguments; a run that waits on a file is killed.
fixture::RunResult RunOn(const fs::path& dir, std::vector<std::string> extra = {},
                         const std::string& stdoutTo = "") {
  // Two frames are enough to pass through loading, play and the orderly end.
  std::vector<std::string> args = {"--data", dir.string(), "--seed", "1", "--frames", "2"};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunHeadless(args, {.Stdout = stdoutTo, .TimeoutSeconds = 30});
}

}  // namespace

TEST(Program, AReadErrorIsError100AtTheStageThatFailed) {
  // Reading /proc/self/mem from its start fails with an I/O error: a file
  // whose every read fails, unlike one that ends.
  std::vector<Replaced> files(std::begin(kDataFiles), std::end(kDataFiles));
  // The background belongs here although its failed open is handled: this open succeeds and the
  // read fails, and that is a runtime error as with the other files.
  files.push_back({"ep/bgpic.ep", "loaing Hintergrund: bgpic.ep"});
  for (const Replaced& c : files) {
    fs::path dir = DataWith("program-read-error", c.file,
                            [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); });
    fixture::RunResult r = RunOn(dir);
    EXPECT_EQ(r.Code, 100) << c.file << ": " << r.Out;
    EXPECT_EQ(r.Out.rfind("Runtime error 100 at ", 0), 0u) << c.file << ": " << r.Out;
    EXPECT_EQ(Lines(r.Out).size(), 1u) << c.file;
    EXPECT_EQ(LastLine(dir / "kestrom.log"), c.lastLog) << c.file;
  }
}

TEST(FilesThatNeverEnd, ADataFileThatIsNotARegularFileIsAccessDenied) {
  const std::pair<const char*, std::function<void(const fs::path&)>> kinds[] = {
      {"fifo", MakeFifo},
      {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"directory", [](const fs::path& p) { fs::create_directory(p); }},
  };
  // Each kind is put in place of each file, and the code must be 5 at the stage that loads it. A
  // run that opened a FIFO or read on through /dev/zero would hang until the time limit instead.
  for (const auto& [kind, make] : kinds) {
    for (const Replaced& c : kDataFiles) {
      fs::path dir = DataWith("program-not-regular", c.file, make);
      fixture::RunResult r = RunOn(dir);
      EXPECT_EQ(r.Code, 5) << kind << " as " << c.file;
      EXPECT_EQ(Lines(r.Out).size(), 1u) << kind << " as " << c.file;
      EXPECT_EQ(r.Out.rfind("Runtime error 005 at ", 0), 0u) << kind << " as " << c.file;
      EXPECT_EQ(LastLine(dir / "kestrom.log"), c.lastLog) << kind << " as " << c.file;
    }
    // The background picture's open is tested by the game: the handled stop.
    fs::path dir = DataWith("program-not-regular", "ep/bgpic.ep", make);
    fixture::RunResult r = RunOn(dir);
    EXPECT_EQ(r.Code, 0) << kind;
    // The handled stop prints nothing, not even the closing lines, so the log and the host's line
    // on standard error are what tells it from a normal run.
    EXPECT_EQ(r.Out, "") << kind;
    EXPECT_EQ(LastLine(dir / "kestrom.log"), "loaing Hintergrund: bgpic.ep") << kind;
    // The host's line says which file and why.
    EXPECT_NE(r.Err.find("kestrom-headless: cannot open ep\\bgpic.ep: "), std::string::npos)
        << kind << ": " << r.Err;
  }
}

TEST(FilesThatNeverEnd, ALogThatIsNotARegularFileIsLikeAnUnwritableOne) {
  const std::string closing = std::string(CreditLine) + "\nbugs:\n\nselten Gleitkommafehler\n";
  for (const char* log : {"kestrom.log", "errors.log"}) {
    fs::path dir = DataWith("program-log-fifo", log, MakeFifo);
    fixture::RunResult r = RunOn(dir);
    EXPECT_EQ(r.Code, 0) << log << ": " << r.Out;
    // The closing text shows that the run went through to its end without the log.
    EXPECT_EQ(r.Out, closing) << log;
    // The FIFO must still be there: replacing it with a regular file would also let the run pass.
    EXPECT_EQ(fs::status(dir / log).type(), fs::file_type::fifo) << log;
  }
  fs::path full = DataWith("program-log-full", "kestrom.log",
                           [](const fs::path& p) { fs::create_symlink("/dev/full", p); });
  EXPECT_EQ(RunOn(full).Code, 0) << "a log line that cannot be written is not 101 here";

  // VERSION.LOG is the exception among the logs: when it cannot be written the run stops with 1,
  // just as when a directory has its name.
  fs::path dir = DataWith("program-version-fifo", "VERSION.LOG", MakeFifo);
  fixture::RunResult r = RunOn(dir, {"--arg", "VERSION"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(Lines(r.Out),
            (std::vector<std::string>{"VersionGenerator V1.0  " + std::string(MakersMark),
                                      "Fehler beim schreiben in die VERSION.LOG  !"}));
}

TEST(Program, AFailedWriteToStandardOutputIsError101) {
  struct Case {
    const char* what;
    std::string stdoutTo;
    std::vector<std::string> extra;
    std::vector<std::string> log;  // the whole start log
  };
  // Without a mouse the run stops right after this stage, so the log is cut there; the + 1 keeps
  // the "searching mouse..." line itself.
  std::vector<std::string> searching = ExpectedStartLog(2);
  searching.resize(static_cast<size_t>(
      std::find(searching.begin(), searching.end(), "searching mouse...") - searching.begin() + 1));
  // With a mouse the log is complete, because standard output is first needed for the closing text
  // after the last stage. In the closed cases descriptor 1 is free at the start, and the system
  // gives a newly opened file the lowest free number, so a log could end up receiving the text
  // meant for standard output.
  const Case cases[] = {
      {"a full disk", ">/dev/full", {}, ExpectedStartLog(2)},
      {"closed", ">&-", {}, ExpectedStartLog(2)},
      {"a full disk, no mouse", ">/dev/full", {"--no-mouse"}, searching},
      {"closed, no mouse", ">&-", {"--no-mouse"}, searching},
  };
  for (const Case& c : cases) {
    fs::path dir = fixture::TempDir("program-stdout");
    fixture::WriteData(dir, {.Pictures = 2});
    fixture::RunResult r = RunOn(dir, c.extra, c.stdoutTo);
    // The code is 101 even without a mouse, where the same stop ends with 0 once its message can
    // be written.
    EXPECT_EQ(r.Code, 101) << c.what << ": " << r.Err;
    // Nothing meant for standard output landed in a file the game opened.
    EXPECT_EQ(Lines(ReadText(dir / "kestrom.log")), c.log) << c.what;
    EXPECT_EQ(fs::file_size(dir / "errors.log"), 0u) << c.what;
  }
}
