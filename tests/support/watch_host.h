// A replay watched without a window: what the desktop game does with a
// recording and its seeks (ReplayWatch, Reruns), on the headless runner's
// virtual clock, which each run's PC starts at 0. The player comes from a
// plan: after so many frames shown live since the last landing (or the
// start), a seek to a frame or Esc; when the plan is done, Esc. Each
// landing's screen is kept.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/pc.h"
#include "platform/rerun.h"
#include "platform/script.h"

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

class Host : public HeadlessBackend {
 public:
  Host(Script recording, std::vector<Step> plan);

  void Present(PC& pc) override;
  void FrameStart(PC& pc, uint32_t frame) override;
  void FrameEnd(PC& pc, uint32_t frame) override;

  // For Reruns: a run of a seek back starts on a fresh PC whose clock starts
  // at 0, as the first run's did.
  void Attach(std::optional<uint32_t> again);

  const std::vector<Landing>& Landings() const { return landings_; }
  // Frames run: live, and at headless speed for seeks.
  uint64_t FramesRun() const { return framesRun_; }
  const ReplayWatch& Watch() const { return watch_; }

 private:
  ReplayWatch watch_;
  std::vector<Step> plan_;
  size_t next_ = 0;
  uint32_t liveFrames_ = 0;
  uint64_t framesRun_ = 0;
  bool landing_ = false;
  std::vector<Landing> landings_;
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
