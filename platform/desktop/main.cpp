// kestrom: the game in a window on the desktop.
//
// Host options come first (see command_line.h); the rest is the game's own
// command line, of which only the first argument counts. Presentation
// settings also come from the environment (see settings.h). The data and
// the player's files are found as directories.h says.
#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>

#include "platform/desktop/command_line.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/recorder.h"
#include "platform/desktop/settings.h"
#include "platform/directories.h"
#include "platform/output_file.h"
#include "platform/pc_speed.h"
#include "platform/rerun.h"
#include "platform/script.h"
#include "shell/dos.h"
#include "shell/game.h"
#include "shell/program.h"

namespace fs = std::filesystem;

namespace {

// Exit codes of a recording that cannot be replayed (EX_NOINPUT, EX_DATAERR).
constexpr int kNoReplayFile = 66;
constexpr int kBadReplayFile = 65;

// SDL falls back on drivers that draw nowhere when there is no display; they
// count only when asked for by name.
bool OpenDisplay() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  bool nowhere = driver && (std::strcmp(driver, "offscreen") == 0 ||
                            std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0);
  if (nowhere && !(asked && std::strcmp(asked, driver) == 0)) {
    SDL_Quit();
    SDL_SetError("no window system found");
    return false;
  }
  return true;
}

// A recording is the player's file: a relative name is in the player's directory.
fs::path RecordingPath(const std::string& name, const fs::path& home) {
  return fs::path(name).is_absolute() ? fs::path(name) : home / name;
}

// Writes a text that was asked for (--help, --version): 0, or 1 when it
// could not be written.
int Say(const std::string& text) {
  return WriteStandardOutput("kestrom", text) ? 0 : 1;
}

// Reads the recording; false (with the line written) when it cannot be replayed.
bool ReadReplay(const std::string& path, Script& script, int& code) {
  ScriptFileError error;
  if (!ReadScriptFile(path, script, error)) {
    std::cerr << "kestrom: " << error.Message << "\n";
    code = error.Unreadable ? kNoReplayFile : kBadReplayFile;
    return false;
  }
  if (!script.Warning.empty()) std::cerr << "kestrom: " << script.Warning << "\n";
  return true;
}

}  // namespace

int Play(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line, error)) {
    std::cerr << "kestrom: " << error << "\n" << DesktopUsage;
    return UsageExitCode;
  }
  if (line.Help) return Say(DesktopUsage);
  if (line.Version) return Say(std::string("kestrom ") + KESTROM_VERSION + "\n");

  EnvLookup env = [](const char* name) { return std::getenv(name); };
  DesktopSettings settings = ReadSettings(env, std::cerr);
  ApplyCommandLine(line, settings);
  const Directories dirs = FindDirectories(line.Dirs, env, ThisHost(argv[0]));

  Script replay;
  int code = 0;
  if (!line.ReplayPath.empty() && !ReadReplay(line.ReplayPath, replay, code)) return code;
  if (!OpenDisplay()) {
    std::cerr << "kestrom: no display to open: " << SDL_GetError() << "\n";
    return 1;
  }
  MakePlayerDirectory(dirs);

  {
    DesktopBackend backend(settings);
    backend.SetPlayerDirectory(dirs.Home);
    std::optional<uint64_t> seed = replay.Seed;

    std::ofstream recordFile;
    std::optional<Recorder> recorder;
    if (!settings.RecordPath.empty()) {
      const fs::path recordPath = RecordingPath(settings.RecordPath, dirs.Home);
      recordFile.open(recordPath, std::ios::binary | std::ios::trunc);
      if (recordFile) {
        // Seeded from the clock as always, but with the seed written down.
        if (!seed) seed = HundredthsOf(backend.Clock());
        recorder.emplace(recordFile, recordPath.string(), std::cerr);
        recorder->Seed(*seed);
        backend.SetRecorder(&*recorder);
      } else {
        std::cerr << "kestrom: cannot write the recording " << recordPath.string()
                  << "; playing without it\n";
      }
    }
    if (!line.ReplayPath.empty()) backend.SetReplay(std::move(replay));

    const std::string firstArg = line.GameArguments.empty() ? "" : line.GameArguments.front();
    Dos dos(dirs.Data, dirs.Home, std::cout, firstArg);
    // A seek back in a replay runs the program again (see platform/rerun.h).
    Reruns runs(backend, dos, RunSetup{.Seed = seed});
    backend.StartTimer();
    code = runs.Run([&](PC& pc, Game& game, std::optional<uint32_t> again) {
      backend.Attach(pc, game, again);
    });
    backend.StopTimer();
    backend.FinishRecording();
    std::cout.flush();
    if (std::string note = FileFaultNote("kestrom", runs.Services(), code); !note.empty())
      std::cerr << note << "\n";
  }
  SDL_Quit();
  return code;
}

int main(int argc, char** argv) {
  try {
    return Play(argc, argv);
  } catch (const std::bad_alloc&) {
    // The host's own blocks refused: the game's own ending for a heap that
    // has run out.
    std::cout << RunErrorText(RunError{203, 0}) << std::endl;
    return 203;
  }
}
