// The host's voices: each sound the battle makes, as a few numbers for a
// small synthesizer of its own (one oscillator, noise, a low-pass filter and
// an envelope), in the spirit of the sound cards of the game's time, whose
// noise, too, was held for a whole number of clock periods. Nothing
// recorded: every sample is computed from this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// What was heard, one voice each.
enum class SoundKind : uint8_t {
  BeamFired,        // a beam fires
  BoltShot,         // a bolt is shot
  MissileLaunched,  // a missile is launched
  TorpedoLaunched,  // a torpedo is launched
  Hit,              // a bolt, missile or torpedo strikes
  SmallExplosion,   // a missile or torpedo bursts
  LargeExplosion,   // a ship explodes
  OursLost,         // one of the player's ships is lost
  EnemyLost,        // an enemy ship is lost
};
constexpr int SoundKinds = 9;

enum class Wave : uint8_t { None, Square, Triangle, Saw };

struct VoiceParams {
  Wave Tone = Wave::None;
  uint16_t StartHz = 0;      // the tone's pitch at the start ...
  uint16_t EndHz = 0;        // ... and at the end, swept evenly between
  uint16_t ToneLevel = 0;    // 0 .. 32767
  uint16_t NoisePeriod = 0;  // noise: a new random value every this many samples
  uint16_t NoiseLevel = 0;   // 0 .. 32767
  uint8_t Smoothing = 0;     // low-pass: 0 none, n: each sample moves 1/2^n of the way
  uint32_t Attack = 0;       // samples rising to full
  uint32_t Length = 0;       // samples in all; after the attack the level falls as a square
  uint16_t Level = 0;        // the voice's loudness, 0 .. 32767
  uint8_t PerFrame = 0;      // at most this many start in one frame ...
  uint8_t AtOnce = 0;        // ... and sound at once
};

constexpr uint32_t SampleRate = 48000;

const VoiceParams& VoiceOf(SoundKind k);
