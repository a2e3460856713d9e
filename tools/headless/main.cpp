// kestrom-headless: the game on the headless backend, for tests, replays,
// benchmarks and debugging.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/input_file.h"
#include "platform/files/output_file.h"
#include "platform/files/screen_dump.h"
#include "platform/files/state_json.h"
#include "platform/headless/headless.h"
#include "platform/replay/script.h"
#include "platform/sound/sound_track.h"
#include "platform/sound/wav_file.h"
#include "shell/dos.h"
#include "shell/game.h"
#include "shell/program.h"
#include "tools/headless/options.h"

namespace {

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

// The script of --script, if any; false after its fault was said.
bool ReadScript(const std::string& path, Script& script) {
  if (path.empty()) return true;
  ScriptFileError error;
  if (!ReadScriptFile(path, script, error)) {
    Usage(error.Message);
    return false;
  }
  if (!script.Warning.empty()) std::cerr << "kestrom-headless: " << script.Warning << "\n";
  return true;
}

// The file an output goes to, for telling two outputs to one file apart:
// the same device and file when it is there, else the same absolute path.
// Empty for a device or a FIFO, which several outputs may share in turn.
std::string FileOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return std::filesystem::path(AbsolutePath(path)).lexically_normal().string();
  if (!S_ISREG(st.st_mode)) return "";
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// A usage fault of the outputs: two of them to one file, or one for a frame
// after the last; empty when there is none.
std::string OutputFault(const RunnerOptions& o) {
  std::vector<std::pair<std::string, std::string>> outputs;  // file, as named
  for (const std::vector<FrameFile>* files : {&o.Dumps, &o.States}) {
    for (const FrameFile& f : *files)
      outputs.emplace_back(FileOf(f.Path), Named(f));
  }
  for (const GifClip& c : o.Gifs.Clips())
    outputs.emplace_back(FileOf(c.Path), "--gif " + c.Path);
  if (!o.WavPath.empty()) outputs.emplace_back(FileOf(o.WavPath), "--wav " + o.WavPath);
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      // The very same output asked for twice is written twice alike.
      if (!outputs[i].first.empty() && outputs[i].first == outputs[j].first &&
          outputs[i].second != outputs[j].second)
        return outputs[j].second + " and " + outputs[i].second + " write the same file";
    }
  }
  if (o.Frames == 0) return "";
  for (const std::vector<FrameFile>* files : {&o.Dumps, &o.States}) {
    for (const FrameFile& f : *files) {
      if (f.Frame > o.Frames)
        return Named(f) + ": the run ends after frame " + std::to_string(o.Frames);
    }
  }
  if (const GifClip* late = o.Gifs.StartingAfter(o.Frames))
    return "--gif " + late->Path + ": the run ends after frame " + std::to_string(o.Frames) +
           ", before frame " + std::to_string(late->First);
  return "";
}

bool WriteState(const Game& game, uint32_t frame, const std::string& path) {
  std::ostringstream json;
  WriteStateJson(game, frame, json);
  std::string reason;
  if (WriteWholeFile(path, json.str(), reason)) return true;
  std::cerr << "kestrom-headless: cannot write " << path << ": " << reason << "\n";
  return false;
}

bool WriteWav(const std::vector<int16_t>& samples, const std::string& path) {
  std::string reason;
  if (WriteWholeFile(path, WavBytes(samples), reason)) return true;
  std::cerr << "kestrom-headless: cannot write " << path << ": " << reason << "\n";
  return false;
}

bool WriteDump(const PC& pc, const std::string& path) {
  std::string reason;
  if (WriteScreenDump(pc, path, reason)) return true;
  std::cerr << "kestrom-headless: cannot write " << path << ": " << reason << "\n";
  return false;
}

// The outputs of one frame that have not been written yet.
bool WriteFrameFiles(std::vector<FrameFile>& files, uint32_t frame, auto write) {
  bool ok = true;
  for (FrameFile& f : files) {
    if (f.Frame != frame) continue;
    f.Written = true;
    if (!write(f.Path)) ok = false;
  }
  return ok;
}

// Says every output the run never reached; true when there was one.
bool SayUnreached(const RunnerOptions& o, uint32_t lastFrame) {
  bool unreached = false;
  for (const std::vector<FrameFile>* files : {&o.Dumps, &o.States}) {
    for (const FrameFile& f : *files) {
      if (f.Written) continue;
      std::cerr << "kestrom-headless: " << Named(f) << ": the run ended "
                << (lastFrame == 0 ? std::string("in its start-up")
                                   : "after frame " + std::to_string(lastFrame))
                << " and never reached it\n";
      unreached = true;
    }
  }
  return unreached;
}

int Run(int argc, char** argv) {
  RunnerOptions o;
  if (std::optional<int> code = ParseRunnerOptions(argc, argv, o)) return *code;
  Script script;
  if (!ReadScript(o.ScriptPath, script)) return kUsageError;
  std::optional<uint64_t> seed = o.Seed ? o.Seed : script.Seed;
  if (o.Frames == 0 && !TypesEsc(script))
    return Usage("the run would never end: give --frames N or a script that types esc");
  if (std::string fault = OutputFault(o); !fault.empty()) return Usage(fault);

  HeadlessBackend backend(seed.has_value());
  backend.SetScript(std::move(script));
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
  SoundTrack sound;
  std::vector<int16_t> heard;  // --wav: the run's samples
  backend.OnPresent = [&](uint32_t frame) {
    auto dump = [&](const std::string& path) { return WriteDump(pc, path); };
    if (!WriteFrameFiles(o.Dumps, frame, dump)) writeFailed = true;
    if (!o.Gifs.Present(pc, frame, std::cerr)) writeFailed = true;
  };
  backend.OnFrameEnd = [&](uint32_t frame) {
    auto state = [&](const std::string& path) { return WriteState(*game, frame, path); };
    if (!WriteFrameFiles(o.States, frame, state)) writeFailed = true;
    if (o.WavPath.empty() || frame == 0) return;
    sound.Frame(*game, pc.Nanoseconds());
    heard.insert(heard.end(), sound.Samples().begin(), sound.Samples().end());
  };

  int code = RunProgram(*game);
  const GifClips::Finished gifs = o.Gifs.Finish(pc.Frame(), std::cerr);
  writeFailed = writeFailed || gifs.WriteFailed;
  if (!o.WavPath.empty() && !WriteWav(heard, o.WavPath)) writeFailed = true;
  std::cout.flush();
  if (std::string note = FileFaultNote("kestrom-headless", dos, code); !note.empty())
    std::cerr << note << "\n";
  if (const ScriptPlayer& played = backend.Player(); played.Dropped() > 0)
    std::cerr << "kestrom-headless: " << Escaped(AbsolutePath(o.ScriptPath)) << ": "
              << "the keyboard buffer was full and dropped " << played.Dropped()
              << (played.Dropped() == 1 ? " key" : " keys") << ", the first in frame "
              << played.FirstDroppedFrame() << "\n";
  const bool unreached = SayUnreached(o, pc.Frame()) || gifs.Unreached;
  if (unreached && code == 0) return kUsageError;
  if (writeFailed && code == 0) return 1;
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  HoldStandardStreams();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // The host's own blocks, before or after the program's run, refused: the
    // game's own ending for a heap that has run out.
    std::cout << RunErrorText(RunError{203, 0}) << std::endl;
    return 203;
  }
}
