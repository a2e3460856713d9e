// kestrom: the game in a window on the desktop.
//
// Host options come first (see command_line.h); the rest is the game's own
// command line, of which only the first argument counts. Presentation
// settings also come from the environment (see settings.h). The data and
// the player's files are found as directories.h says.
#include <SDL.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "platform/desktop/command_line.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/recorder.h"
#include "platform/desktop/settings.h"
#include "platform/directories.h"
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

// Reads the recording; false (with the line written) when it cannot be replayed.
bool ReadReplay(const fs::path& path, Script& script, int& code) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "kestrom: cannot read the recording " << path.string() << "\n";
    code = kNoReplayFile;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  if (!ParseScript(text.str(), script, error)) {
    std::cerr << "kestrom: " << path.string() << ": " << error << "\n";
    code = kBadReplayFile;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The character type only, so that SDL hands the UTF-8 title on; numbers
  // in the logs and messages stay those of the C locale.
  std::setlocale(LC_CTYPE, "");
  const HostPlaces host = ThisHost(argv[0]);
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), host.WorkDir, line,
                        error) ||
      !CheckDataOption(line, error)) {
    std::cerr << "kestrom: " << error << "\n" << DesktopUsage;
    return UsageExitCode;
  }
  if (line.Help) {
    std::cout << DesktopUsage;
    return 0;
  }
  if (line.Version) {
    std::cout << "kestrom " << KESTROM_VERSION << "\n";
    return 0;
  }

  EnvLookup env = [](const char* name) { return std::getenv(name); };
  DesktopSettings settings = ReadSettings(env, host.WorkDir, std::cerr);
  ApplyCommandLine(line, settings);
  const Directories dirs = FindDirectories(line.Dirs, env, host);

  Script replay;
  int code = 0;
  if (!line.ReplayPath.empty() && !ReadReplay(line.ReplayPath, replay, code)) return code;
  if (!OpenDisplay()) {
    std::cerr << "kestrom: no display to open: " << SDL_GetError() << "\n";
    return 1;
  }
  MakePlayerDirectory(dirs);
  if (std::string note = UnusablePlayerDirectory("kestrom", dirs.Home); !note.empty())
    std::cerr << note << "\n";

  {
    DesktopBackend backend(settings);
    backend.SetPlayerDirectory(dirs.Home);
    std::optional<uint64_t> seed = replay.Seed;

    std::ofstream recordFile;
    std::optional<Recorder> recorder;
    if (!settings.RecordPath.empty()) {
      const fs::path recordPath = settings.RecordPath;
      recordFile.open(recordPath, std::ios::binary | std::ios::trunc);
      if (recordFile) {
        // Seeded from the clock as always, but with the seed written down.
        if (!seed) seed = HundredthsOf(backend.Clock());
        recorder.emplace(recordFile);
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
    if (std::string note = FileFaultNote("kestrom", runs.Services(), code); !note.empty()) {
      if (std::string none = NoGameDataNote("kestrom", dirs.Data, host); !none.empty()) note = none;
      std::cerr << note << "\n";
    }
  }
  SDL_Quit();
  return code;
}
