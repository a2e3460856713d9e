// kestrom: the game in a window on the desktop.
//
// Host options come first (see command_line.h); the rest is the game's own
// command line, of which only the first argument counts. Presentation
// settings also come from the environment (see settings.h). The data and
// the player's files are found as directories.h says.
#include <SDL.h>

#include <cerrno>
#include <clocale>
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
#include "platform/desktop/settings.h"
#include "platform/files/directories.h"
#include "platform/files/output_file.h"
#include "platform/pc/host_clock.h"
#include "platform/pc/pc_speed.h"
#include "platform/replay/recorder.h"
#include "platform/replay/script.h"
#include "platform/session/host_messages.h"
#include "platform/session/host_session.h"
#include "shell/dos.h"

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
  const HostPlaces host = ThisHost(argv[0]);
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), host.WorkDir, line,
                        error) ||
      !CheckDataOption(line, error)) {
    std::cerr << "kestrom: " << error << "\n" << DesktopUsage;
    return UsageExitCode;
  }
  if (line.Help) return Say(DesktopUsage);
  if (line.Version) return Say(std::string("kestrom ") + KESTROM_VERSION + "\n");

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
    DesktopWindow window(settings, dirs.Home);
    SessionSetup setup;
    setup.Seed = replay.Seed;
    setup.AutoPause = settings.AutoPause;
    setup.Sound = settings.Sound;
    setup.Volume = settings.Volume;
    // The PC's time of day starts from the host's; a replay's from noon, as
    // the runner's does with a seed, so that its screens are the runner's.
    if (line.ReplayPath.empty() || !replay.Seed)
      setup.StartHundredths = HundredthsOf(HostTimeOfDay());
    setup.Log = &std::cerr;

    std::ofstream recordFile;
    std::optional<Recorder> recorder;
    if (!settings.RecordPath.empty()) {
      const fs::path recordPath = settings.RecordPath;
      recordFile.open(recordPath, std::ios::binary | std::ios::trunc);
      if (recordFile) {
        // Seeded from the clock as always, but with the seed written down.
        if (!setup.Seed) setup.Seed = setup.StartHundredths;
        recorder.emplace(recordFile, recordPath.string(), std::cerr);
        recorder->Seed(*setup.Seed);
        setup.Recording = &*recorder;
      } else {
        const std::string reason = std::strerror(errno != 0 ? errno : EIO);
        std::cerr << "kestrom: cannot write the recording " << recordPath.string() << ": " << reason
                  << "; playing without it\n";
        setup.StartNote = CannotWriteText("the recording", recordPath.string(), reason);
      }
    }
    if (!line.ReplayPath.empty()) setup.Replay = std::move(replay);

    const std::string firstArg = line.GameArguments.empty() ? "" : line.GameArguments.front();
    Dos dos(dirs.Data, dirs.Home, std::cout, firstArg);
    HostSession session(window, dos, std::move(setup), SteadyNs());
    window.Run(session);
    session.FinishRecording();
    code = session.ExitCode();
    std::cout.flush();
    if (std::string note = FileFaultNote("kestrom", session.Services(), code); !note.empty()) {
      if (std::string none = NoGameDataNote("kestrom", dirs.Data, host); !none.empty()) note = none;
      std::cerr << note << "\n";
    }
  }
  SDL_Quit();
  return code;
}

int main(int argc, char** argv) {
  // The character type only, so that SDL hands the UTF-8 title on; numbers
  // in the logs and messages stay those of the C locale.
  std::setlocale(LC_CTYPE, "");
  try {
    return Play(argc, argv);
  } catch (const std::bad_alloc&) {
    // The host's own blocks refused: the game's own ending for a heap that
    // has run out.
    std::cout << RunErrorText(RunError{203, 0}) << std::endl;
    return 203;
  }
}
