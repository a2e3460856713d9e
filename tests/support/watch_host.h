// A replay watched without a window: what every backend does with a
// recording and its seeks (HostSession), with a fake view. The watcher
// pauses at once and lets one frame through at a time (F6), so that the
// frames run on the headless runner's clock and the plan counts them
// exactly. The player comes from a plan: after so many frames shown live
// since the last landing (or the start), a seek to a frame or Esc; when the
// plan is done, Esc. Each landing's screen is kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/replay/script.h"

namespace watch {

struct Step {
  uint32_t After = 0;  // frames shown live since the last landing (or the start)
  uint32_t To = 0;     // the frame a seek goes to
  bool Esc = false;    // the player's Esc instead of a seek
};

struct Landing {
  uint32_t Frame = 0;
  Page Screen{};
};

struct Result {
  int Code = 0;
  std::string Out;
  std::vector<Landing> Landings;
  int Again = 0;  // runs again for seeks back
  uint64_t FramesRun = 0;
};

// Watches the recording with the game's data in dir (the player's directory
// too) and the game's first argument arg.
Result Watch(const std::filesystem::path& dir, const Script& recording,
             const std::vector<Step>& plan, const std::string& arg = "");

}  // namespace watch
