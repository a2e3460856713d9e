// The headless runner's own command line: runs that cannot end, frames that a
// run cannot reach, the kinds of screen dump and the seed's range.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/program.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// The data written here holds two pictures only, and the caller owns the directory: scripts, dumps
// and the game's log of a run go in beside the data.
fs::path SmallData(const std::string& name) {
  fs::path dir = fixture::TempDir(name);
  fixture::WriteData(dir, {.Pictures = 2});
  return dir;
}

const std::string kClosing = std::string(CreditLine) + "\nbugs:\n\nselten Gleitkommafehler\n";

}  // namespace

TEST(Runner, ARunThatCannotEndOrReachAFrameIsRefused) {
  // One command line with its expected end. File names in args are written bare, as "s.raw", and
  // get the case's directory in front of them in the loop below.
  struct Case {
    const char* what;
    std::string script;  // "" for none
    std::vector<std::string> args;
    int code;
    std::string mentions;  // a part of standard error, naming the frame; "" for a good run
    bool ran;              // the game started
  };
  // Refusals come at two moments, which ran tells apart. Frame 11 against --frames 10 is refused
  // before the game starts; frame 5 after an esc in frame 3 is refused with the same code 64, but
  // after the game ran. The good cases fix the edges: a dump in the very frame of the esc, or in
  // the last frame, is still written.
  const Case cases[] = {
      {"no end at all", "", {}, 64, "never end", false},
      {"a script without esc", "2 mouse 10 10\n5 key s\n", {}, 64, "never end", false},
      {"a dump after the last frame",
       "",
       {"--frames", "10", "--dump", "11:s.raw"},
       64,
       "--dump 11:",
       false},
      {"a state after the last frame",
       "",
       {"--frames", "10", "--state", "12:s.json"},
       64,
       "--state 12:",
       false},
      {"a dump after the script's esc",
       "3 key esc\n",
       {"--dump", "5:s.raw"},
       64,
       "--dump 5:",
       true},
      {"a state of a run that stopped",
       "",
       {"--frames", "9", "--no-mouse", "--state", "0:s.json"},
       64,
       "--state 0:",
       true},
      {"the script's esc", "3 key esc\n", {"--dump", "3:s.raw"}, 0, "", true},
      {"esc as a raw pair", "2 key 0x1B:0x01\n", {}, 0, "", true},
      {"the last frame",
       "",
       {"--frames", "4", "--dump", "4:s.raw", "--state", "4:s.json"},
       0,
       "",
       true},
  };
  for (const Case& c : cases) {
    // The check of kestrom.log at the end of the loop needs a directory that starts without one,
    // since the cases share this name.
    fs::path dir = SmallData("runner-end");
    std::vector<std::string> args = {"--data", dir.string(), "--seed", "1"};
    if (!c.script.empty()) {
      fixture::WriteText(dir / "input.txt", c.script);
      args.insert(args.end(), {"--script", (dir / "input.txt").string()});
    }
    // Taken by value because the text is changed: "11:s.raw" becomes "11:", the directory, then
    // "/s.raw". Any argument containing "s." is rewritten, so an option in a new case must not
    // contain it.
    for (std::string a : c.args) {
      if (a.find("s.") != std::string::npos) a.replace(a.find("s."), 2, (dir / "s.").string());
      args.push_back(a);
    }
    fixture::RunResult r = fixture::RunHeadless(args);
    EXPECT_EQ(r.Code, c.code) << c.what << ": " << r.Err;
    if (!c.mentions.empty()) {
      EXPECT_NE(r.Err.find(c.mentions), std::string::npos) << c.what << ": " << r.Err;
    }
    // The log stands for the game having started, and its absence is checked as strictly as its
    // presence.
    EXPECT_EQ(fs::exists(dir / "kestrom.log"), c.ran) << c.what;
  }
  // The game's own stop keeps its code; the frame it never reached is still named.
  fs::path dir = fixture::TempDir("runner-end-missing");
  // Without this file the game stops by itself with 2, before frame 1. That code wins over the 64
  // which a missed frame gives in the cases above.
  fixture::WriteData(dir, {.DirFile = false});
  fixture::RunResult r = fixture::RunHeadless({"--data", dir.string(), "--seed", "1", "--frames",
                                               "5", "--dump", "1:" + (dir / "s.raw").string()});
  EXPECT_EQ(r.Code, 2);
  EXPECT_NE(r.Err.find("--dump 1:"), std::string::npos) << r.Err;
}

TEST(Runner, AScreenDumpNamedPngInAnyCaseIsAPng) {
  fs::path dir = SmallData("runner-png");
  // The last name has .png in the middle: the ending alone decides, so it must come out raw.
  const std::vector<std::string> names = {"a.png", "b.PNG", "c.Png", "d.raw", "e.png.raw"};
  std::vector<std::string> args = {"--data", dir.string(), "--seed", "1", "--frames", "2"};
  for (const std::string& n : names)
    args.insert(args.end(), {"--dump", "2:" + (dir / n).string()});
  fixture::RunResult r = fixture::RunHeadless(args);
  ASSERT_EQ(r.Code, 0) << r.Err;
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const std::string& n : names) {
    std::vector<uint8_t> bytes = fixture::ReadBytes(dir / n);
    // The size is tested first, as std::equal would read past the end of a file shorter than the
    // signature.
    const bool png =
        bytes.size() >= 8 && std::equal(signature.begin(), signature.end(), bytes.begin());
    EXPECT_EQ(png, n.find(".raw") == std::string::npos) << n;
    if (!png) {
      // A raw dump is the bare page, 320 x 200 pixels of one byte each, with no header.
      EXPECT_EQ(bytes.size(), 64000u) << n;
    }
  }
}

TEST(Runner, TheSeedLineAndSeedTakeTheSameRange) {
  fs::path dir = SmallData("runner-seed");
  // Runs the same key script with the seed either as its first line or as an option, so that the
  // two results can differ only by how the seed was read.
  auto run = [&](const std::string& seed, bool inScript) {
    std::vector<std::string> args = {"--data", dir.string(), "--frames",
                                     "3",      "--state",    "3:" + (dir / "s.json").string()};
    // Otherwise a run that wrote no state would hand back the one of the run before.
    fs::remove(dir / "s.json");
    if (inScript) {
      fixture::WriteText(dir / "input.txt", "seed " + seed + "\n2 key s\n");
      args.insert(args.end(), {"--script", (dir / "input.txt").string()});
    } else {
      fixture::WriteText(dir / "input.txt", "2 key s\n");
      args.insert(args.end(), {"--seed", seed, "--script", (dir / "input.txt").string()});
    }
    fixture::RunResult r = fixture::RunHeadless(args);
    return std::make_pair(r.Code, fixture::ReadText(dir / "s.json"));
  };
  // Both ends of the unsigned 64-bit range, and 2^63, the first value a signed 64-bit number
  // cannot hold.
  for (const char* seed : {"0", "9223372036854775808", "18446744073709551615"}) {
    auto [codeLine, stateLine] = run(seed, true);
    auto [codeOption, stateOption] = run(seed, false);
    EXPECT_EQ(codeLine, 0) << seed;
    EXPECT_EQ(codeOption, 0) << seed;
    EXPECT_FALSE(stateLine.empty()) << seed;
    // Equal exit codes would not show a seed that one way cut or clamped; equal states after three
    // frames do.
    EXPECT_EQ(stateLine, stateOption) << seed;
  }
  // 2^64 is one too many, and a sign is refused even where the number itself would fit, as in +5.
  for (const char* seed : {"18446744073709551616", "-1", "+5"}) {
    EXPECT_EQ(run(seed, true).first, 64) << seed;
    EXPECT_EQ(run(seed, false).first, 64) << seed;
  }
}
