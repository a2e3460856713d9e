#include "platform/sound/synth.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The oscillator's step per sample at hz.
uint32_t StepOf(uint32_t hz) {
  return static_cast<uint32_t>((static_cast<uint64_t>(hz) << 32) / SampleRate);
}

// The pitch after age samples of a sweep over length.
uint32_t PitchAt(const VoiceParams& p, uint32_t age) {
  const int64_t from = p.StartHz;
  const int64_t to = p.EndHz;
  return static_cast<uint32_t>(from + (to - from) * age / std::max<uint32_t>(p.Length, 1));
}

int32_t ToneOf(Wave w, uint32_t phase) {
  switch (w) {
    case Wave::None:
      return 0;
    case Wave::Square:
      return phase < 0x80000000u ? 32767 : -32767;
    case Wave::Saw:
      return static_cast<int32_t>(phase >> 16) - 32768;
    case Wave::Triangle: {
      const int32_t t = static_cast<int32_t>(phase >> 15);  // 0 .. 131071
      return t < 65536 ? t - 32768 : 98303 - t;
    }
  }
  return 0;
}

// The noise: a fixed run of random values (xorshift32), read from a place of
// each voice's own, one value further at each of the noise's turns. Longer
// than any voice's turns, so that no voice hears it repeat.
constexpr uint32_t kNoiseValues = 4096;

const std::array<int16_t, kNoiseValues>& NoiseValues() {
  static const std::array<int16_t, kNoiseValues> values = [] {
    std::array<int16_t, kNoiseValues> t{};
    uint32_t x = 0x9E3779B9u;
    for (int16_t& v : t) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      v = static_cast<int16_t>(static_cast<int32_t>(x >> 16) - 32768);
    }
    return t;
  }();
  return values;
}

// The envelope after age samples, 0 .. 65536.
int32_t EnvelopeAt(const VoiceParams& p, uint32_t age) {
  if (age >= p.Length) return 0;
  if (age < p.Attack) return static_cast<int32_t>((static_cast<uint64_t>(age) << 16) / p.Attack);
  const uint64_t fall = p.Length - p.Attack;
  const uint64_t left = (static_cast<uint64_t>(p.Length - age) << 16) / fall;  // 0 .. 65536
  return static_cast<int32_t>((left * left) >> 16);
}

}  // namespace

Voice StartVoice(SoundKind k, int32_t gainLeft, int32_t gainRight, uint32_t seed) {
  Voice v;
  v.Kind = k;
  v.Active = true;
  v.Noise = seed % kNoiseValues;
  v.GainLeft = std::clamp(gainLeft, 0, 32767);
  v.GainRight = std::clamp(gainRight, 0, 32767);
  return v;
}

int32_t Envelope(const Voice& v) {
  return v.Active ? EnvelopeAt(VoiceOf(v.Kind), v.Age) : 0;
}

int32_t Loudness(const Voice& v) {
  // A voice still rising counts as loud as it is going to be.
  const VoiceParams& p = VoiceOf(v.Kind);
  const int32_t envelope = v.Active && v.Age < p.Attack ? 65536 : Envelope(v);
  const int64_t level = static_cast<int64_t>(p.Level) * envelope >> 16;
  return static_cast<int32_t>(level * std::max(v.GainLeft, v.GainRight) >> 15);
}

namespace {

// A kind's pitch step and level at each of its control points, worked out
// once from its parameters, so that no sample waits on a division.
struct ControlPoints {
  std::vector<uint32_t> Step;
  std::vector<int64_t> Level;  // the envelope times the voice's level, 1/2^31ths
};

const ControlPoints& ControlOf(SoundKind k) {
  static const std::array<ControlPoints, SoundKinds> table = [] {
    std::array<ControlPoints, SoundKinds> t;
    for (size_t kind = 0; kind < t.size(); ++kind) {
      const VoiceParams& p = VoiceOf(static_cast<SoundKind>(kind));
      for (uint32_t at = 0; at < p.Length; at += ControlSamples) {
        t[kind].Step.push_back(StepOf(PitchAt(p, at)));
        t[kind].Level.push_back(static_cast<int64_t>(EnvelopeAt(p, at)) * p.Level);
      }
    }
    return t;
  }();
  return table[static_cast<size_t>(k)];
}

// count samples of a voice (at most what is left of it), for one wave and
// with or without noise (a voice without noise never needs its values). The
// pitch and the envelope move at the control rate, and the noise at its
// period, on the voice's own count of samples, so that how frames fall
// changes nothing.
template <Wave W, bool Noisy>
void RenderWave(Voice& v, const VoiceParams& p, int32_t* mix, uint32_t count) {
  const ControlPoints& points = ControlOf(v.Kind);
  const int16_t* values = NoiseValues().data();
  // The voice's state is held in locals: the mix is written through a
  // pointer that could, for all the compiler knows, be the voice. Every
  // product fits 32 bits: the wave and the noise are 16 bits, their levels
  // and the channels' 15, and the filter's output at most 65534.
  uint32_t age = v.Age;
  uint32_t phase = v.Phase;
  uint32_t noise = v.Noise;
  uint32_t noiseLeft = v.NoiseLeft;
  int32_t filtered = v.Filtered;
  const int32_t toneLevel = p.ToneLevel;
  const int32_t squareLevel = 32767 * toneLevel >> 15;
  const int smoothing = p.Smoothing;
  const auto noiseOf = [&](uint32_t at) { return values[at % kNoiseValues] * p.NoiseLevel >> 15; };
  int32_t held = Noisy && age > 0 ? noiseOf(noise) : 0;
  const auto toneOf = [&](uint32_t at) {
    if constexpr (W == Wave::Square) return at < 0x80000000u ? squareLevel : -squareLevel;
    return ToneOf(W, at) * toneLevel >> 15;
  };
  const uint32_t stop = std::min(count, p.Length - age);
  uint32_t k = 0;
  while (k < stop) {
    const uint32_t at = (age + k) / ControlSamples;
    const uint32_t step = points.Step[at];
    // The level of each channel: the envelope, the voice's level and the
    // place's gain, 0 .. 32767.
    const auto left = static_cast<int32_t>(points.Level[at] * v.GainLeft >> 31);
    const auto right = static_cast<int32_t>(points.Level[at] * v.GainRight >> 31);
    const uint32_t blockEnd = std::min(stop, k + ControlSamples - (age + k) % ControlSamples);
    while (k < blockEnd) {
      uint32_t end = blockEnd;
      if constexpr (Noisy) {
        // A new value of the noise; the voice's first sample takes one.
        if (noiseLeft == 0) {
          held = noiseOf(++noise);
          noiseLeft = std::max<uint32_t>(p.NoisePeriod, 1);
        }
        end = std::min(blockEnd, k + noiseLeft);
        noiseLeft -= end - k;
      }
      for (int32_t* pair = mix + 2 * k; pair != mix + 2 * end; pair += 2) {
        int32_t shaped = held;
        if constexpr (W != Wave::None) shaped += toneOf(phase);
        phase += step;
        filtered += (shaped - filtered) >> smoothing;  // an arithmetic shift: a whole step
        pair[0] += filtered * left >> 15;
        pair[1] += filtered * right >> 15;
      }
      k = end;
    }
  }
  v.Age = age + stop;
  v.Phase = phase;
  v.Noise = noise;
  v.NoiseLeft = noiseLeft;
  v.Filtered = filtered;
  if (v.Age >= p.Length) v.Active = false;
}

template <Wave W>
void RenderWaveOf(Voice& v, const VoiceParams& p, int32_t* mix, uint32_t count) {
  if (p.NoiseLevel != 0)
    RenderWave<W, true>(v, p, mix, count);
  else
    RenderWave<W, false>(v, p, mix, count);
}

}  // namespace

void RenderVoice(Voice& v, int32_t* mix, uint32_t count) {
  if (!v.Active) return;
  const VoiceParams& p = VoiceOf(v.Kind);
  switch (p.Tone) {
    case Wave::None:
      RenderWaveOf<Wave::None>(v, p, mix, count);
      break;
    case Wave::Square:
      RenderWaveOf<Wave::Square>(v, p, mix, count);
      break;
    case Wave::Triangle:
      RenderWaveOf<Wave::Triangle>(v, p, mix, count);
      break;
    case Wave::Saw:
      RenderWaveOf<Wave::Saw>(v, p, mix, count);
      break;
  }
}
