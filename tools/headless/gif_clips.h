// The runner's animated GIFs: --gif N-M:FILE writes frames N to M of the run,
// --gif N-M/K:FILE every K-th of them (N, N + K, ...), each as the screen
// after the frame's copy, like --dump.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/gif_writer.h"
#include "platform/pc/pc.h"

struct GifClip {
  uint32_t First = 1;
  uint32_t Last = 1;
  uint32_t Step = 1;
  std::string Path;
};

// "N-M:FILE" or "N-M/K:FILE" with 1 <= N <= M and K >= 1; nullopt otherwise.
std::optional<GifClip> ParseGifClip(std::string_view text);

class GifClips {
 public:
  void Add(const GifClip& clip);
  bool Empty() const { return clips_.empty(); }
  // The clips in the order given.
  std::vector<GifClip> Clips() const;
  // The first clip that would begin after the run's last frame, if any.
  const GifClip* StartingAfter(uint32_t lastFrame) const;
  // After the screen copy of a frame: the screen goes into every clip that
  // keeps this frame. False when a file could not be written (said on err).
  bool Present(const PC& pc, uint32_t frame, std::ostream& err);
  // The run has ended after its last frame: every clip still open is closed
  // with the frames it got, and one that the run never reached is said on err.
  struct Finished {
    bool WriteFailed = false;
    bool Unreached = false;
  };
  Finished Finish(uint32_t lastFrame, std::ostream& err);

 private:
  struct Open {
    GifClip Clip;
    std::unique_ptr<GifWriter> Writer;
  };
  std::vector<Open> clips_;
};
