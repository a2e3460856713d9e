// kestrom: the game in a window on the desktop.
//
// The command line is the game's own (only the first argument counts);
// presentation settings come from the environment (see settings.h).
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/desktop/desktop.h"
#include "platform/desktop/recorder.h"
#include "platform/desktop/settings.h"
#include "shell/dos.h"
#include "shell/game.h"
#include "shell/program.h"

namespace {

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

}  // namespace

int main(int argc, char** argv) {
  DesktopSettings settings =
      ReadSettings([](const char* name) { return std::getenv(name); }, std::cerr);
  if (!OpenDisplay()) {
    std::cerr << "kestrom: no display to open: " << SDL_GetError() << "\n";
    return 1;
  }

  int code = 0;
  {
    DesktopBackend backend(settings);
    PC pc(backend);

    std::ofstream recordFile;
    std::optional<Recorder> recorder;
    if (!settings.RecordPath.empty()) {
      recordFile.open(settings.RecordPath, std::ios::binary | std::ios::trunc);
      if (recordFile) {
        // Seeded from the clock as always, but with the seed written down.
        TimeOfDay t = backend.Clock();
        uint64_t seed = ((t.Hour * 60u + t.Minute) * 60u + t.Second) * 100u + t.Hundredths;
        pc.SeedOverride = seed;
        recorder.emplace(recordFile);
        recorder->Seed(seed);
        backend.SetRecorder(&*recorder);
      } else {
        std::cerr << "kestrom: cannot write the recording " << settings.RecordPath
                  << "; playing without it\n";
      }
    }

    Dos dos(std::filesystem::current_path(), std::cout, argc > 1 ? argv[1] : "");
    auto game = std::make_unique<Game>(pc, dos);
    backend.WatchCrafts(&game->world.crafts);
    backend.StartTimer(pc);
    code = RunProgram(*game);
    backend.StopTimer();
    if (recorder) recorder->Finish(pc.Frame());
  }
  std::cout.flush();
  SDL_Quit();
  return code;
}
