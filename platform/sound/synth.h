// One voice of the synthesizer: an oscillator swept in pitch, noise held for
// its own number of samples, a one-pole low-pass filter and an envelope, all in whole
// numbers, so that every build computes the same samples.
#pragma once

#include <cstdint>

#include "platform/sound/voices.h"

// The pitch and the envelope are set again every this many samples (a
// third of a millisecond), as the sound chips' control registers were.
constexpr uint32_t ControlSamples = 16;

struct Voice {
  SoundKind Kind = SoundKind::BeamFired;
  bool Active = false;
  uint32_t Age = 0;        // samples played
  uint32_t Phase = 0;      // the oscillator's, a full turn 2^32
  uint32_t Noise = 0;      // the noise value held: its place in the run of values
  uint32_t NoiseLeft = 0;  // samples it is held for yet
  int32_t Filtered = 0;    // the low-pass filter's output
  int32_t GainLeft = 0;    // 0 .. 32767 each, the place's
  int32_t GainRight = 0;
};

// A voice of kind k starting now, its noise seeded with seed.
Voice StartVoice(SoundKind k, int32_t gainLeft, int32_t gainRight, uint32_t seed);

// The envelope now, 0 .. 65536.
int32_t Envelope(const Voice& v);

// How loud the voice sounds now (while rising: at its top), its louder
// channel, 0 .. 32767.
int32_t Loudness(const Voice& v);

// Adds count samples of v to the stereo pairs at mix (left, right, ...);
// the voice ends when its length has passed.
void RenderVoice(Voice& v, int32_t* mix, uint32_t count);
