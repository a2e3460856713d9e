#include "platform/sound/synth.h"

#include <algorithm>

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

// xorshift32: a new value of the noise.
uint32_t NextNoise(uint32_t x) {
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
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
  v.Noise = seed == 0 ? 0x9E3779B9u : seed;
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

// Samples i .. end - 1 of a voice, at one step and level, for one wave and
// with or without noise (a voice without noise never needs its values).
template <Wave W, bool Noisy>
void RenderSpan(Voice& v, const VoiceParams& p, int32_t* mix, uint32_t i, uint32_t end,
                uint32_t step, int64_t level, uint32_t noiseStep) {
  for (; i < end; ++i) {
    int64_t raw = 0;
    if constexpr (W != Wave::None) raw = static_cast<int64_t>(ToneOf(W, v.Phase)) * p.ToneLevel;
    v.Phase += step;
    if constexpr (Noisy) {
      const uint32_t before = v.NoisePhase;
      v.NoisePhase += noiseStep;
      if (v.NoisePhase < before || v.Age == 0) {
        v.Noise = NextNoise(v.Noise);
        v.Held = static_cast<int32_t>(v.Noise >> 16) - 32768;
      }
      raw += static_cast<int64_t>(v.Held) * p.NoiseLevel;
    }
    const auto shaped = static_cast<int32_t>(raw >> 15);
    v.Filtered += (shaped - v.Filtered) >> p.Smoothing;  // an arithmetic shift: a whole step
    const int64_t s = static_cast<int64_t>(v.Filtered) * level >> 31;
    mix[2 * i] += static_cast<int32_t>(s * v.GainLeft >> 15);
    mix[2 * i + 1] += static_cast<int32_t>(s * v.GainRight >> 15);
    ++v.Age;
  }
}

template <Wave W>
void RenderSpanOf(Voice& v, const VoiceParams& p, int32_t* mix, uint32_t i, uint32_t end,
                  uint32_t step, int64_t level, uint32_t noiseStep) {
  if (p.NoiseLevel != 0)
    RenderSpan<W, true>(v, p, mix, i, end, step, level, noiseStep);
  else
    RenderSpan<W, false>(v, p, mix, i, end, step, level, noiseStep);
}

}  // namespace

void RenderVoice(Voice& v, int32_t* mix, uint32_t count) {
  const VoiceParams& p = VoiceOf(v.Kind);
  const uint32_t noiseStep = StepOf(p.NoiseHz);
  uint32_t i = 0;
  while (i < count && v.Active) {
    // The pitch and the envelope move at the control rate, on the voice's
    // own count of samples, so that how frames fall changes nothing.
    const uint32_t at = v.Age - v.Age % ControlSamples;
    const uint32_t step = StepOf(PitchAt(p, at));
    const int64_t level = static_cast<int64_t>(EnvelopeAt(p, at)) * p.Level;  // 1/2^31ths
    const uint32_t end = i + std::min({count - i, at + ControlSamples - v.Age, p.Length - v.Age});
    switch (p.Tone) {
      case Wave::None:
        RenderSpanOf<Wave::None>(v, p, mix, i, end, step, level, noiseStep);
        break;
      case Wave::Square:
        RenderSpanOf<Wave::Square>(v, p, mix, i, end, step, level, noiseStep);
        break;
      case Wave::Triangle:
        RenderSpanOf<Wave::Triangle>(v, p, mix, i, end, step, level, noiseStep);
        break;
      case Wave::Saw:
        RenderSpanOf<Wave::Saw>(v, p, mix, i, end, step, level, noiseStep);
        break;
    }
    i = end;
    if (v.Age >= p.Length) v.Active = false;
  }
}
