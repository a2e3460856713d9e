// The mixer: a fixed number of voices, the loudest kept, and a gentle
// limiter on their sum, so that a melee of three hundred craft stays clear
// and the output never clips. Stereo pairs of 16-bit samples at SampleRate.
#pragma once

#include <array>
#include <cstdint>

#include "platform/sound/sound_events.h"
#include "platform/sound/synth.h"

constexpr int MaxVoices = 8;
// The limiter holds the sum's peaks to this; the output never goes past it.
constexpr int32_t LimiterCeiling = 26000;
// Samples mixed in one call at most (a pair each); more are mixed in turns.
constexpr uint32_t MixBlock = 1024;

class Mixer {
 public:
  // Starts the frame's sounds: the loudest first, at most PerFrame of a kind,
  // at most AtOnce of a kind sounding and MaxVoices in all. A sound takes the
  // place of the quietest voice of its kind (or, all voices sounding, of any)
  // when it is louder; else it is left out.
  void Start(const SoundEvents& events);
  // Mixes count stereo pairs into out (2 * count samples).
  void Mix(int16_t* out, uint32_t count);
  // Silence at once: every voice ends.
  void Stop();

  int Sounding() const;
  const std::array<Voice, MaxVoices>& Voices() const { return voices_; }

 private:
  void StartOne(const SoundEvent& e);

  std::array<Voice, MaxVoices> voices_{};
  int32_t gain_ = 65536;  // the limiter's, 1/65536ths
  uint32_t started_ = 0;  // voices started, for their noise seeds
  std::array<int32_t, 2 * MixBlock> sum_{};
};
