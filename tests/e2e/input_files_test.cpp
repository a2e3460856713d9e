// What the runner reads and what ends it: scripts from regular files of a
// bounded size only, a cut recording played to its last whole line with a
// warning, a frame with more keys than the buffer refused, and memory refused
// anywhere ending with the game's run-time error 203.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

#ifdef KESTROM_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

fs::path SmallData(const std::string& name) {
  fs::path dir = fixture::TempDir(name);
  fixture::WriteData(dir, {.Pictures = 2});
  return dir;
}

fixture::RunResult RunScript(const fs::path& data, const fs::path& script,
                             const std::vector<std::string>& more = {},
                             const fixture::RunWith& with = {}) {
  std::vector<std::string> args = {"--data", data.string(), "--script", script.string()};
  args.insert(args.end(), more.begin(), more.end());
  return fixture::RunHeadless(args, with);
}

// The largest resident size of a run, in kilobytes, from /usr/bin/time.
long MaxResidentKb(const fs::path& data, const fs::path& script, fixture::RunResult& r) {
  const fs::path report = fixture::TempDir("resident") / "kb";
  std::vector<std::string> args = {"--data", data.string(), "--seed", "3", "--frames", "2"};
  if (!script.empty()) args.insert(args.end(), {"--script", script.string()});
  r = fixture::RunHeadless(args, {.Prefix = "/usr/bin/time -f %M -o '" + report.string() + "'"});
  // The last line; a run that ended otherwise than with 0 has its status before it.
  const std::string kb = fixture::ReadText(report);
  EXPECT_FALSE(kb.empty()) << r.Err;
  return kb.empty() ? 0 : std::stol(kb.substr(kb.find_last_of('\n', kb.size() - 2) + 1));
}

}  // namespace

TEST(InputFiles, AScriptThatIsNotARegularFileIsRefusedNamingItAndWhy) {
  const fs::path data = SmallData("input-kinds");
  const fs::path dir = fixture::TempDir("input-kinds-files");
  fs::create_directory(dir / "dir");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fixture::WriteBytes(dir / "shot.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
  struct Case {
    fs::path script;
    std::string says;
  };
  const Case cases[] = {
      {dir / "dir", "cannot read " + (dir / "dir").string() + ": Is a directory"},
      {dir / "fifo", "cannot read " + (dir / "fifo").string() + ": not a regular file: a FIFO"},
      {"/dev/zero", "cannot read /dev/zero: not a regular file: a device"},
      {dir / "shot.png",
       (dir / "shot.png").string() + " is not a Kestrom recording (line 1: a frame number from 1)"},
  };
  for (const Case& c : cases) {
    fixture::RunResult r = RunScript(data, c.script, {"--frames", "5"}, {.TimeoutSeconds = 60});
    EXPECT_EQ(r.Code, 64) << c.script;
    EXPECT_EQ(r.Err.rfind("kestrom-headless: " + c.says + "\n", 0), 0u) << r.Err;
    EXPECT_EQ(r.Out, "") << "the game never started";
  }
}

TEST(InputFiles, BytesOfAHostileScriptAreShownEscaped) {
  const fs::path data = SmallData("input-escaped");
  const fs::path script = fixture::TempDir("input-escaped-files") / "s.txt";
  fixture::WriteText(script, "5 \x1b]0;title\x07\x1b[2J\n");
  fixture::RunResult r = RunScript(data, script, {"--frames", "5"});
  EXPECT_EQ(r.Code, 64);
  EXPECT_NE(r.Err.find("unknown event '\\x1B]0;title\\x07\\x1B[2J'"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Err.find('\x1b'), std::string::npos);
}

TEST(InputFiles, AFrameWithMoreKeysThanTheBufferHoldsIsRefused) {
  // Fifteen keys and then the Esc, all in frame 10: the buffer would drop the
  // Esc and the run would never end.
  const fs::path data = SmallData("input-keys");
  const fs::path script = fixture::TempDir("input-keys-files") / "s.txt";
  std::string text;
  for (int i = 0; i < 15; ++i)
    text += "10 key a\n";
  fixture::WriteText(script, text + "10 key esc\n");
  fixture::RunResult r = RunScript(data, script, {}, {.TimeoutSeconds = 60});
  EXPECT_EQ(r.Code, 64);
  EXPECT_NE(r.Err.find("s.txt: line 16: frame 10 types more than 15 keys"), std::string::npos)
      << r.Err;
  // In the next frame the Esc fits and ends the run.
  fixture::WriteText(script, text + "11 key esc\n");
  r = RunScript(data, script, {}, {.TimeoutSeconds = 60});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  // Keys of a later frame that find the buffer still full are dropped, and said.
  std::string more;
  for (int i = 0; i < 15; ++i)
    more += "11 key b\n";
  fixture::WriteText(script, text + more);
  r = RunScript(data, script, {"--seed", "1", "--frames", "12"}, {.TimeoutSeconds = 60});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_NE(r.Err.find("s.txt: the keyboard buffer was full and dropped "), std::string::npos)
      << r.Err;
  EXPECT_NE(r.Err.find(", the first in frame 11\n"), std::string::npos) << r.Err;
}

TEST(InputFiles, ACutRecordingPlaysItsWholeLinesWithAWarningOrIsRefused) {
  const fs::path data = SmallData("input-cut");
  const fs::path dir = fixture::TempDir("input-cut-files");
  const std::string text =
      "seed 1720083\n19 mouse 161 100\n10000 key esc\n";  // frames never decrease
  struct Case {
    size_t cut;
    int code;
    std::string says;  // on standard error
  };
  const Case cases[] = {
      // "seed 17": another battle; nothing whole before it.
      {7, 64, "line 1: no line end, cut off, with no whole line before it"},
      // "19 mouse 161 1": another place.
      {27, 0, "line 2: no line end, cut off; read up to line 1"},
      // "10000 key e": another key.
      {text.size() - 3, 0, "line 3: no line end, cut off; read up to line 2"},
      {text.size(), 0, ""},
  };
  for (const Case& c : cases) {
    fixture::WriteText(dir / "cut.txt", text.substr(0, c.cut));
    fixture::RunResult r = RunScript(
        data, dir / "cut.txt", {"--frames", "30", "--state", "30:" + (dir / "s.json").string()});
    EXPECT_EQ(r.Code, c.code) << c.cut << ": " << r.Err;
    if (c.says.empty()) {
      EXPECT_EQ(r.Err, "") << c.cut;
    } else {
      EXPECT_NE(r.Err.find((dir / "cut.txt").string() + ": " + c.says), std::string::npos)
          << c.cut << ": " << r.Err;
    }
  }
}

TEST(InputFiles, ALargeScriptIsRefusedUnreadAndAScriptsMemoryFollowsItsEvents) {
  const fs::path data = SmallData("input-large");
  const fs::path dir = fixture::TempDir("input-large-files");
  fixture::RunResult r;
  const long alone = MaxResidentKb(data, "", r);
  ASSERT_EQ(r.Code, 0) << r.Err;

  // 100 MB of events: refused by its size, before it is read.
  const std::string line = "1 mouse 1 1\n";
  {
    std::ofstream big(dir / "big.txt", std::ios::binary);
    std::string block;
    for (int i = 0; i < 65536; ++i)
      block += line;
    for (size_t written = 0; written < 100u * 1024 * 1024; written += block.size())
      big << block;
  }
  const long refused = MaxResidentKb(data, dir / "big.txt", r);
  EXPECT_EQ(r.Code, 64);
  EXPECT_NE(r.Err.find("big.txt: larger than 67108864 bytes"), std::string::npos) << r.Err;
  EXPECT_LT(refused, 64 * 1024);

  // 20 MB of events, read and kept: a few dozen bytes an event.
  fs::resize_file(dir / "big.txt", 20u * 1024 * 1024);
  const size_t events = 20u * 1024 * 1024 / line.size();
  const long read = MaxResidentKb(data, dir / "big.txt", r);
  EXPECT_EQ(r.Code, 0) << r.Err;
  // Not under the sanitizers, whose own bookkeeping of every block counts too.
  if (!kSanitized) {
    EXPECT_LT(static_cast<double>(read - alone) * 1024 / static_cast<double>(events), 40.0)
        << read << " kB against " << alone << " kB without the script";
  }
}

#ifdef KESTROM_REFUSE_PRELOAD
TEST(InputFiles, RefusedMemoryEndsWithRuntimeError203) {
  // Blocks refused from these sizes up: the host's own (the script, the PC's
  // memory) and the game's heap alike.
  const fs::path data = SmallData("input-refused");
  for (const char* from : {"1000000", "100000", "60000", "10000", "1000"}) {
    fixture::RunResult r =
        fixture::RunHeadless({"--data", data.string(), "--seed", "5", "--frames", "3"},
                             {.Prefix = std::string("KESTROM_REFUSE_FROM=") + from +
                                        " LD_PRELOAD='" + KESTROM_REFUSE_PRELOAD + "'"});
    EXPECT_EQ(r.Code, 203) << from << ": " << r.Err;
    EXPECT_NE(r.Out.find("Runtime error 203 at "), std::string::npos) << from << ": " << r.Out;
    EXPECT_EQ(r.Err.find("terminate called"), std::string::npos) << from << ": " << r.Err;
  }
}
#endif
