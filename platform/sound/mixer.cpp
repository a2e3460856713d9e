#include "platform/sound/mixer.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The limiter lets its gain back up by 1/2^kRelease of the way each sample
// (about 40 ms), and takes it down at once when a peak would pass the ceiling.
constexpr int kRelease = 11;

int32_t LouderChannel(const SoundEvent& e) {
  return static_cast<int32_t>(int64_t{VoiceOf(e.Kind).Level} * std::max(e.GainLeft, e.GainRight) >>
                              15);
}

}  // namespace

void Mixer::Start(const SoundEvents& events) {
  // The order of loudness; equal ones in the order found.
  std::array<int16_t, MaxSoundEvents> order{};
  for (int i = 0; i < events.Count; ++i)
    order[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  std::stable_sort(order.begin(), order.begin() + events.Count, [&](int16_t a, int16_t b) {
    return LouderChannel(events.Events[static_cast<size_t>(a)]) >
           LouderChannel(events.Events[static_cast<size_t>(b)]);
  });
  std::array<uint8_t, SoundKinds> begun{};
  for (int i = 0; i < events.Count; ++i) {
    const SoundEvent& e = events.Events[static_cast<size_t>(order[static_cast<size_t>(i)])];
    uint8_t& n = begun[static_cast<size_t>(e.Kind)];
    if (n >= VoiceOf(e.Kind).PerFrame) continue;
    ++n;
    StartOne(e);
  }
}

void Mixer::StartOne(const SoundEvent& e) {
  const int32_t loud = LouderChannel(e);
  Voice* free = nullptr;
  Voice* quietestOfKind = nullptr;
  Voice* quietest = nullptr;
  int ofKind = 0;
  for (Voice& v : voices_) {
    if (!v.Active) {
      if (!free) free = &v;
      continue;
    }
    if (!quietest || Loudness(v) < Loudness(*quietest)) quietest = &v;
    if (v.Kind != e.Kind) continue;
    ++ofKind;
    if (!quietestOfKind || Loudness(v) < Loudness(*quietestOfKind)) quietestOfKind = &v;
  }
  Voice* into = nullptr;
  if (ofKind >= VoiceOf(e.Kind).AtOnce)
    into = Loudness(*quietestOfKind) < loud ? quietestOfKind : nullptr;
  else if (free)
    into = free;
  else
    into = Loudness(*quietest) < loud ? quietest : nullptr;
  if (!into) return;
  ++started_;
  *into = StartVoice(e.Kind, e.GainLeft, e.GainRight, started_ * 0x9E3779B9u);
}

void Mixer::Mix(int16_t* out, uint32_t count) {
  while (count > 0) {
    const uint32_t n = std::min(count, MixBlock);
    std::fill(sum_.begin(), sum_.begin() + 2 * n, 0);
    for (Voice& v : voices_) {
      if (v.Active) RenderVoice(v, sum_.data(), n);
    }
    // The limiter at rest, and no peak near the ceiling: the sum passes as it is.
    if (gain_ == 65536 && std::all_of(sum_.begin(), sum_.begin() + 2 * n, [](int32_t s) {
          return s <= LimiterCeiling && s >= -LimiterCeiling;
        })) {
      std::copy(sum_.begin(), sum_.begin() + 2 * n, out);
      out += 2 * n;
      count -= n;
      continue;
    }
    for (uint32_t i = 0; i < 2 * n; i += 2) {
      // The sum of every voice fits 32 bits: at most MaxVoices times 16 bits.
      const int32_t left = sum_[i];
      const int32_t right = sum_[i + 1];
      const int64_t peak = std::max(std::abs(left), std::abs(right));
      if ((peak * gain_ >> 16) > LimiterCeiling)
        gain_ = static_cast<int32_t>((int64_t{LimiterCeiling} << 16) / peak);
      out[i] = static_cast<int16_t>(int64_t{left} * gain_ >> 16);
      out[i + 1] = static_cast<int16_t>(int64_t{right} * gain_ >> 16);
      gain_ = std::min(65536, gain_ + ((65536 - gain_) >> kRelease) + 1);
    }
    out += 2 * n;
    count -= n;
  }
}

void Mixer::Stop() {
  for (Voice& v : voices_)
    v.Active = false;
}

int Mixer::Sounding() const {
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.Active; }));
}
