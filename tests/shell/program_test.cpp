// The program run end to end: kestrom-headless on small data sets.
#include "shell/program.h"

#include <gtest/gtest.h>

#include "shell/versiong.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using fixture::Lines;
using fixture::ReadText;
using fixture::RunHeadless;

namespace {

std::vector<std::string> ExpectedStartLog(int pictures) {
  std::vector<std::string> log = {"Init SinTable...", "Init CosTable...", "setting Dreh2D...",
                                  "loading D2D-Pictures from ep\\dir.dat..."};
  for (int n = 1; n <= pictures; ++n)
    log.push_back("    " + std::to_string(n) + ": ep\\ship" + std::to_string(n) + ".ep...");
  log.push_back("setting V2D...");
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
  for (size_t i = 0; i + 1 < log.size(); ++i)
    crlf += log[i] == '\r' && log[i + 1] == '\n';
  EXPECT_EQ(crlf, ExpectedStartLog(3).size());
  EXPECT_TRUE(fs::exists(dir / "errors.log"));
  EXPECT_EQ(fs::file_size(dir / "errors.log"), 0u);
  EXPECT_FALSE(fs::exists(dir / "VERSION.LOG"));
}

TEST(Program, VersionAppendsTheEightBannersOnEveryStart) {
  fs::path dir = fixture::TempDir("program-version");
  fixture::WriteData(dir, {.Pictures = 1});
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
    EXPECT_EQ(lines[i].rfind(modules[i % 8], 0), 0u) << lines[i];
  }
  EXPECT_EQ(lines[0], "VersionG    V1.0     " + std::string(MakersMark));
  EXPECT_EQ(lines[4], "gl_speed    V0.3    " + std::string(MakersMark));
  EXPECT_EQ(lines[7], "gl_log    V1.2    " + std::string(MakersMark));

  fixture::RunResult lower =
      RunHeadless({"--data", dir.string(), "--seed", "1", "--frames", "1", "--arg", "version"});
  EXPECT_EQ(lower.Code, 0);
  EXPECT_EQ(Lines(ReadText(dir / "VERSION.LOG")).size(), 16u);
}

TEST(Program, AnUnwritableVersionLogStopsWithExitCodeOne) {
  fs::path dir = fixture::TempDir("program-version-fail");
  fixture::WriteData(dir, {.Pictures = 1});
  fs::create_directories(dir / "VERSION.LOG");
  fixture::RunResult r =
      RunHeadless({"--data", dir.string(), "--seed", "1", "--frames", "1", "--arg", "VERSION"});
  EXPECT_EQ(r.Code, 1);
  EXPECT_EQ(Lines(r.Out),
            (std::vector<std::string>{"VersionGenerator V1.0  " + std::string(MakersMark),
                                      "Fehler beim schreiben in die VERSION.LOG  !"}));
  EXPECT_FALSE(fs::exists(dir / "kestrom.log"));
}

TEST(Program, FailuresStopWhereTheyHappen) {
  struct Case {
    const char* name;
    fixture::Options data;
    std::vector<std::string> extra;
    int code;
    std::string out;  // "Runtime error NNN" is matched as a prefix
    std::string lastLog;
  };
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
    fixture::Options o = c.data;
    o.Pictures = 2;
    fixture::WriteData(dir, o);
    std::vector<std::string> args = {"--data", dir.string(), "--seed", "1", "--frames", "3"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    fixture::RunResult r = RunHeadless(args);
    EXPECT_EQ(r.Code, c.code) << c.name;
    if (c.out.rfind("Runtime error", 0) == 0) {
      EXPECT_EQ(r.Out.rfind(c.out, 0), 0u) << c.name << ": " << r.Out;
      EXPECT_EQ(Lines(r.Out).size(), 1u) << c.name;
    } else {
      EXPECT_EQ(r.Out, c.out) << c.name;
    }
    EXPECT_EQ(LastLine(dir / "kestrom.log"), c.lastLog) << c.name;
  }
}

TEST(Program, SameSeedAndScriptGiveTheSameRun) {
  fs::path dir = fixture::TempDir("program-replay");
  fixture::WriteData(dir, {.Pictures = 15});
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
    outputs.push_back(r.Out + ReadText(dir / "kestrom.log"));
    screens.push_back(fixture::ReadBytes(dump));
    states.push_back(ReadText(state));
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  ASSERT_EQ(screens[0].size(), 64000u);
  EXPECT_EQ(screens[0], screens[1]);
  EXPECT_FALSE(states[0].empty());
  EXPECT_EQ(states[0], states[1]);
}
