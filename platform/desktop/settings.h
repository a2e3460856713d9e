// The desktop game's settings, from the environment: the game's command line
// is the game's own.
//
//   KESTROM_SCALE=N        window scale 1..16 (default: the largest that fits the desktop)
//   KESTROM_ASPECT=0|1     0: square pixels; 1 (default): the 4:3 shape
//   KESTROM_FULLSCREEN=0|1 start in fullscreen
//   KESTROM_RECORD=FILE    record the seed and every frame's input as a script
//   KESTROM_AUTOPAUSE=0|1  0: keep playing when the window loses focus; 1 (default): pause
//
// A value that does not parse is ignored with a warning line.
#pragma once

#include <functional>
#include <ostream>
#include <string>

struct DesktopSettings {
  int Scale = 0;  // 0: fit the desktop
  bool Aspect = true;
  bool Fullscreen = false;
  std::string RecordPath;  // empty: no recording
  bool AutoPause = true;
};

// Looks up one environment variable; null when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

DesktopSettings ReadSettings(const EnvLookup& env, std::ostream& warnings);
