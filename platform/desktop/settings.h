// The desktop game's settings, from the environment (the command line's
// options, in command_line.h, win over these):
//
//   KESTROM_SCALE=N        window scale 1..16 (default: the largest that fits the desktop)
//   KESTROM_ASPECT=0|1     0: square pixels; 1 (default): the 4:3 shape
//   KESTROM_FULLSCREEN=0|1 start in fullscreen
//   KESTROM_RECORD=FILE    record the seed and every frame's input as a script; a
//                          relative name is the working directory's
//   KESTROM_AUTOPAUSE=0|1  0: keep playing when the window loses focus; 1 (default): pause
//   KESTROM_OWN_SCALING=0|1 1 (default): where SDL would draw on the CPU, the game scales
//                          the picture into the window itself; 0: SDL's renderer does
//
// A value that does not parse is ignored with a warning line.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/files/environment.h"

struct DesktopSettings {
  int Scale = 0;  // 0: fit the desktop
  bool Aspect = true;
  bool Fullscreen = false;
  std::string RecordPath;  // absolute; empty: no recording
  bool AutoPause = true;
  bool OwnScaling = true;
  bool Sound = true;  // KESTROM_SOUND=0: the sound off at the start
  int Volume = 100;   // 0 .. 100
};

// The settings of the environment; a relative KESTROM_RECORD is taken from workDir.
DesktopSettings ReadSettings(const EnvLookup& env, const std::filesystem::path& workDir,
                             std::ostream& warnings);

// A whole number lo..hi written in at most three digits, nothing else.
bool ParseWhole(std::string_view s, int lo, int hi, int& out);
