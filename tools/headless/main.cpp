// kestrom-headless: the game on the headless backend, for tests, replays,
// benchmarks and debugging.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/directories.h"
#include "platform/headless.h"
#include "platform/script.h"
#include "shell/dos.h"
#include "shell/game.h"
#include "shell/program.h"
#include "tools/headless/screen_dump.h"
#include "tools/headless/state_json.h"

namespace {

constexpr int kUsageError = 64;

const char* const kHelp =
    "usage: kestrom-headless [options]\n"
    "  --data DIR       run in DIR as the working directory (default: the current one\n"
    "                   when it holds the data, else KESTROM_DATA or the installed data)\n"
    "  --home DIR       write logs and files into DIR instead, reading there first\n"
    "  --seed N         seed the generator with N instead of the time of day\n"
    "  --script FILE    input per frame; may also carry a seed line\n"
    "  --frames N       type Esc in frame N, so the run ends after that frame\n"
    "  --arg TEXT       the program's first command-line argument (VERSION, for example)\n"
    "  --no-mouse       the mouse driver reports that it is absent\n"
    "  --dump N:FILE    after the screen copy of frame N, write the screen: FILE.png as an\n"
    "                   indexed PNG with the colours in force, any other name as 64,000 raw bytes\n"
    "  --state N:FILE   after frame N (0: after start-up), write the game's state as JSON\n"
    "  --help           this text\n"
    "  --version        the program's name and version\n";

struct FrameFile {
  uint32_t Frame;
  std::string Path;
};

struct Options {
  DirectoryOptions Dirs;
  std::optional<uint64_t> Seed;
  std::string ScriptPath;
  uint32_t Frames = 0;
  std::string Arg;
  bool NoMouse = false;
  std::vector<FrameFile> Dumps;
  std::vector<FrameFile> States;
};

bool ParseUnsigned(const std::string& s, uint64_t& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFrameFile(const std::string& s, FrameFile& out) {
  size_t colon = s.find(':');
  uint64_t n = 0;
  if (colon == std::string::npos || !ParseUnsigned(s.substr(0, colon), n) || n > UINT32_MAX ||
      colon + 1 == s.size())
    return false;
  out = FrameFile{static_cast<uint32_t>(n), s.substr(colon + 1)};
  return true;
}

int Usage(const std::string& what) {
  std::cerr << "kestrom-headless: " << what << "\n" << kHelp;
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    uint64_t n = 0;
    if (a == "--help") {
      std::cout << kHelp;
      return 0;
    } else if (a == "--version") {
      std::cout << "kestrom-headless " << KESTROM_VERSION << "\n";
      return 0;
    } else if (a == "--data") {
      if (!value(o.Dirs.Data)) return Usage("--data needs a directory");
    } else if (a == "--home") {
      if (!value(o.Dirs.Home)) return Usage("--home needs a directory");
    } else if (a == "--seed") {
      if (!value(v) || !ParseUnsigned(v, n)) return Usage("--seed needs a number");
      o.Seed = n;
    } else if (a == "--script") {
      if (!value(o.ScriptPath)) return Usage("--script needs a file");
    } else if (a == "--frames") {
      if (!value(v) || !ParseUnsigned(v, n) || n == 0 || n > UINT32_MAX)
        return Usage("--frames needs a frame number from 1");
      o.Frames = static_cast<uint32_t>(n);
    } else if (a == "--arg") {
      if (!value(o.Arg)) return Usage("--arg needs a text");
    } else if (a == "--no-mouse") {
      o.NoMouse = true;
    } else if (a == "--dump" || a == "--state") {
      FrameFile f;
      if (!value(v) || !ParseFrameFile(v, f)) return Usage(a + " needs N:FILE");
      (a == "--dump" ? o.Dumps : o.States).push_back(f);
    } else {
      return Usage("unknown option '" + a + "'");
    }
  }

  Script script;
  if (!o.ScriptPath.empty()) {
    std::ifstream in(o.ScriptPath, std::ios::binary);
    if (!in) return Usage("cannot read the script " + o.ScriptPath);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!ParseScript(text.str(), script, error)) return Usage(o.ScriptPath + ": " + error);
  }
  std::optional<uint64_t> seed = o.Seed ? o.Seed : script.Seed;

  HeadlessBackend backend(seed.has_value());
  backend.SetScript(script);
  backend.SetLastFrame(o.Frames);
  PC pc(backend);
  pc.SeedOverride = seed;
  pc.Mouse().Installed = !o.NoMouse;
  // --data alone makes its directory both: a run of the game in one directory.
  if (!o.Dirs.Data.empty() && o.Dirs.Home.empty()) o.Dirs.Home = o.Dirs.Data;
  Directories dirs = FindDirectories(
      o.Dirs, [](const char* name) { return std::getenv(name); }, ThisHost(argv[0]));
  MakePlayerDirectory(dirs);
  Dos dos(dirs.Data, dirs.Home, std::cout, o.Arg);
  auto game = std::make_unique<Game>(pc, dos);

  bool writeFailed = false;
  backend.OnPresent = [&](uint32_t frame) {
    for (const FrameFile& d : o.Dumps) {
      if (d.Frame == frame && !WriteScreenDump(pc, d.Path)) {
        std::cerr << "kestrom-headless: cannot write " << d.Path << "\n";
        writeFailed = true;
      }
    }
  };
  backend.OnFrameEnd = [&](uint32_t frame) {
    for (const FrameFile& s : o.States) {
      if (s.Frame != frame) continue;
      std::ofstream out(s.Path, std::ios::binary);
      WriteStateJson(*game, frame, out);
      if (!out) {
        std::cerr << "kestrom-headless: cannot write " << s.Path << "\n";
        writeFailed = true;
      }
    }
  };

  int code = RunProgram(*game);
  std::cout.flush();
  if (std::string note = FileFaultNote("kestrom-headless", dos, code); !note.empty())
    std::cerr << note << "\n";
  if (writeFailed && code == 0) return 1;
  return code;
}
