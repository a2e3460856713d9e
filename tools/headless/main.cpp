// kestrom-headless: the game on the headless backend, for tests, replays,
// benchmarks and debugging.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
#include "tools/headless/gif_clips.h"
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
    "  --dump N:FILE    after the screen copy of frame N, write the screen: FILE.png (in any\n"
    "                   case) as an indexed PNG with the colours in force, any other name as\n"
    "                   64,000 raw bytes\n"
    "  --state N:FILE   after frame N (0: after start-up), write the game's state as JSON\n"
    "  --gif N-M:FILE   frames N to M as an animated GIF (N-M/K: every K-th frame); a clip\n"
    "                   that runs past the run's end ends with it\n"
    "  --help           this text\n"
    "  --version        the program's name and version\n"
    "The run must end: give --frames N or a script that types esc. A --dump, --state\n"
    "or --gif for a frame after the last one is refused, and one that the run does not\n"
    "reach (it ended early) makes a run that ended with 0 end with 64.\n"
    "Script lines: 'seed N' (first, 0..2^64-1, like --seed), 'F mouse X Y',\n"
    "'F press|release left|right|middle|shift|ctrl|alt', 'F key K' with K a character,\n"
    "esc enter space tab backspace pgup pgdn home end ins del up down left right\n"
    "f1..f12, hash (for #, which starts a comment) or a raw pair 0xE0:0x49.\n";

struct FrameFile {
  uint32_t Frame;
  std::string Path;
  const char* Option = "";
  bool Written = false;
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
  GifClips Gifs;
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
  out.Frame = static_cast<uint32_t>(n);
  out.Path = s.substr(colon + 1);
  return true;
}

std::string Named(const FrameFile& f) {
  return std::string(f.Option) + " " + std::to_string(f.Frame) + ":" + f.Path;
}

// Standard input, output and error keep their numbers even when the runner was
// started with one of them closed: otherwise the first file the game opens
// would take the number and receive the game's standard output. A closed
// output stays one that cannot be written.
void HoldStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1) continue;
    int held = ::open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

int Usage(const std::string& what) {
  std::cerr << "kestrom-headless: " << what << "\n" << kHelp;
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  HoldStandardStreams();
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
      if (!value(v) || !ParseSeed(v, n))
        return Usage("--seed needs a number from 0 to 18446744073709551615");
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
      f.Option = a == "--dump" ? "--dump" : "--state";
      if (!value(v) || !ParseFrameFile(v, f)) return Usage(a + " needs N:FILE");
      (a == "--dump" ? o.Dumps : o.States).push_back(f);
    } else if (a == "--gif") {
      std::optional<GifClip> clip = value(v) ? ParseGifClip(v) : std::nullopt;
      if (!clip) return Usage("--gif needs N-M:FILE or N-M/K:FILE, 1 <= N <= M, K >= 1");
      o.Gifs.Add(*clip);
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
    if (!script.Warning.empty())
      std::cerr << "kestrom-headless: " << o.ScriptPath << ": " << script.Warning << "\n";
  }
  std::optional<uint64_t> seed = o.Seed ? o.Seed : script.Seed;

  const bool typesEsc = std::any_of(script.Events.begin(), script.Events.end(), [](auto& e) {
    return e.Action == ScriptAction::Key && e.Key.Char == EscStroke.Char;
  });
  if (o.Frames == 0 && !typesEsc)
    return Usage("the run would never end: give --frames N or a script that types esc");
  if (o.Frames != 0) {
    for (const std::vector<FrameFile>* files : {&o.Dumps, &o.States}) {
      for (const FrameFile& f : *files) {
        if (f.Frame > o.Frames)
          return Usage(Named(f) + ": the run ends after frame " + std::to_string(o.Frames));
      }
    }
    if (const GifClip* late = o.Gifs.StartingAfter(o.Frames))
      return Usage("--gif " + late->Path + ": the run ends after frame " +
                   std::to_string(o.Frames) + ", before frame " + std::to_string(late->First));
  }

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
    for (FrameFile& d : o.Dumps) {
      if (d.Frame != frame) continue;
      d.Written = true;
      if (!WriteScreenDump(pc, d.Path)) {
        std::cerr << "kestrom-headless: cannot write " << d.Path << "\n";
        writeFailed = true;
      }
    }
    if (!o.Gifs.Present(pc, frame, std::cerr)) writeFailed = true;
  };
  backend.OnFrameEnd = [&](uint32_t frame) {
    for (FrameFile& s : o.States) {
      if (s.Frame != frame) continue;
      s.Written = true;
      std::ofstream out(s.Path, std::ios::binary);
      WriteStateJson(*game, frame, out);
      if (!out) {
        std::cerr << "kestrom-headless: cannot write " << s.Path << "\n";
        writeFailed = true;
      }
    }
  };

  int code = RunProgram(*game);
  const GifClips::Finished gifs = o.Gifs.Finish(pc.Frame(), std::cerr);
  writeFailed = writeFailed || gifs.WriteFailed;
  std::cout.flush();
  if (std::string note = FileFaultNote("kestrom-headless", dos, code); !note.empty())
    std::cerr << note << "\n";
  bool unreached = gifs.Unreached;
  for (const std::vector<FrameFile>* files : {&o.Dumps, &o.States}) {
    for (const FrameFile& f : *files) {
      if (f.Written) continue;
      std::cerr << "kestrom-headless: " << Named(f) << ": the run ended "
                << (pc.Frame() == 0 ? std::string("in its start-up")
                                    : "after frame " + std::to_string(pc.Frame()))
                << " and never reached it\n";
      unreached = true;
    }
  }
  if (unreached && code == 0) return kUsageError;
  if (writeFailed && code == 0) return 1;
  return code;
}
