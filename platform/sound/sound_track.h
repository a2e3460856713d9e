// The run's sound, frame by frame: after each frame the sounds it shows start
// and the samples up to the PC's time then are mixed. The samples of a frame
// are counted from the PC's time (SamplesAt), so that how many there are,
// like what they hold, depends only on the seed and the input.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/mixer.h"

struct Game;

// The stereo pairs due from the PC's start to pcNs of its time.
uint64_t SamplesAt(uint64_t pcNs);

class SoundTrack {
 public:
  // After a frame, the PC's time pcNs: the frame's sounds start, and the
  // samples since the last frame are mixed into Samples() (pairs, left first).
  void Frame(const Game& g, uint64_t pcNs);
  // Time passed without sound (a seek at headless speed, a pause): every voice
  // ends, and the samples up to pcNs are skipped.
  void Skip(uint64_t pcNs);
  // A new run: its time starts at 0.
  void Restart();

  // Loudness 0 .. 100 (a mute is 0): the mix is the same, its output scaled.
  void SetVolume(int percent);
  int Volume() const { return volume_; }

  // The samples of the last frame, two a pair.
  const std::vector<int16_t>& Samples() const { return samples_; }
  uint64_t SamplesDone() const { return done_; }

 private:
  Mixer mixer_;
  SoundEvents events_;
  std::vector<int16_t> samples_;
  uint64_t done_ = 0;
  int volume_ = 100;
};
