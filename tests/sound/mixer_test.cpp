// The mixer's limits: a fixed number of voices with the loudest kept, at
// most a few of a kind, a limiter that never lets the sum clip, and silence
// that is exactly zero.
#include "platform/sound/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

SoundEvent At(SoundKind k, int32_t left, int32_t right) {
  return SoundEvent{k, left, right};
}

// Nothing here checks the length, so the list must fit the Events array.
SoundEvents Of(const std::vector<SoundEvent>& list) {
  SoundEvents e;
  for (const SoundEvent& s : list)
    e.Events[static_cast<size_t>(e.Count++)] = s;
  return e;
}

// Samples lie interleaved, left then right, so a pair takes two places in the buffer.
std::vector<int16_t> Mixed(Mixer& m, uint32_t pairs) {
  std::vector<int16_t> out(2 * size_t{pairs});
  m.Mix(out.data(), pairs);
  return out;
}

// Works in 32 bits because -32768 has the magnitude 32768, which an int16_t can't hold.
int32_t Peak(const std::vector<int16_t>& s) {
  int32_t peak = 0;
  for (int16_t v : s)
    peak = std::max(peak, std::abs(int32_t{v}));
  return peak;
}

// Two tests pick from this list with % 9, so that number must follow its length.
constexpr SoundKind kEveryKind[] = {
    SoundKind::BeamFired,       SoundKind::BoltShot, SoundKind::MissileLaunched,
    SoundKind::TorpedoLaunched, SoundKind::Hit,      SoundKind::SmallExplosion,
    SoundKind::LargeExplosion,  SoundKind::OursLost, SoundKind::EnemyLost};

TEST(Mixer, NothingStartedIsExactSilence) {
  Mixer m;
  m.Start(SoundEvents{});
  const std::vector<int16_t> out = Mixed(m, 3000);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
}

TEST(Mixer, EveryVoiceIsHeardAndEnds) {
  for (SoundKind k : kEveryKind) {
    Mixer m;
    m.Start(Of({At(k, 32767, 32767)}));
    // Length counts pairs, so the sound ends at sample 2 * Length: with a length of 1000, the
    // samples from index 2000 on must be zero. The 100 extra pairs give that check something to
    // look at.
    const uint32_t length = VoiceOf(k).Length;
    const std::vector<int16_t> out = Mixed(m, length + 100);
    EXPECT_GT(Peak(out), 500) << static_cast<int>(k);
    EXPECT_EQ(m.Sounding(), 0) << static_cast<int>(k);
    // After its length nothing more.
    EXPECT_TRUE(std::all_of(out.begin() + 2 * length, out.end(), [](int16_t s) { return s == 0; }))
        << static_cast<int>(k);
  }
}

TEST(Mixer, TheSideTheGainsSayIsTheLouder) {
  Mixer m;
  m.Start(Of({At(SoundKind::LargeExplosion, 30000, 6000)}));
  const std::vector<int16_t> out = Mixed(m, 20000);
  int64_t left = 0, right = 0;
  for (size_t i = 0; i < out.size(); i += 2) {
    left += std::abs(out[i]);
    right += std::abs(out[i + 1]);
  }
  // The gains stand at 5 to 1. Asking for 4 to 1 leaves room for the rounding of quiet samples.
  EXPECT_GT(left, 4 * right);
  EXPECT_GT(right, 0);
}

TEST(Mixer, AMeleeKeepsAFixedNumberOfVoicesAndNeverClips) {
  // Three hundred craft at full loudness, every kind, frame after frame.
  Mixer m;
  int32_t peak = 0;
  for (int frame = 0; frame < 60; ++frame) {
    SoundEvents e;
    // The kinds shift by one place each frame, and the right gain runs from 32761 to 32767, so the
    // events are close in loudness but not all equal.
    for (int i = 0; i < MaxSoundEvents; ++i)
      e.Events[static_cast<size_t>(i)] = At(kEveryKind[(i + frame) % 9], 32767, 32767 - i % 7);
    e.Count = MaxSoundEvents;
    m.Start(e);
    // Must hold from the first frame on: one Start with a full list is enough to take every voice.
    EXPECT_EQ(m.Sounding(), MaxVoices);
    std::array<int, SoundKinds> ofKind{};
    for (const Voice& v : m.Voices()) {
      if (v.Active) ++ofKind[static_cast<size_t>(v.Kind)];
    }
    for (SoundKind k : kEveryKind)
      EXPECT_LE(ofKind[static_cast<size_t>(k)], VoiceOf(k).AtOnce);
    // Mixing between the starts moves the voices on, so new events meet voices of different ages.
    peak = std::max(peak, Peak(Mixed(m, 1320)));
  }
  EXPECT_LE(peak, LimiterCeiling);
  EXPECT_GT(peak, LimiterCeiling / 2);  // the limiter holds it, it does not drown it
}

TEST(Mixer, TheLoudestAreKept) {
  // More explosions than may sound at once: the quiet ones give way.
  Mixer m;
  const int atOnce = VoiceOf(SoundKind::SmallExplosion).AtOnce;
  std::vector<SoundEvent> quiet(static_cast<size_t>(atOnce),
                                At(SoundKind::SmallExplosion, 1000, 1000));
  // No Mix comes between the starts, so no voice can run out and the counts below depend on the
  // mixer's choice alone.
  m.Start(Of(quiet));
  m.Start(Of({At(SoundKind::SmallExplosion, 30000, 30000)}));
  int loud = 0;
  for (const Voice& v : m.Voices())
    loud += v.Active && v.GainLeft == 30000 ? 1 : 0;
  // One loud voice within an unchanged limit: the newcomer is counted among the atOnce voices, not
  // added on top of them.
  EXPECT_EQ(loud, 1);
  EXPECT_EQ(m.Sounding(), atOnce);
  // A quieter one than all that sound is left out.
  m.Start(Of({At(SoundKind::SmallExplosion, 10, 10)}));
  for (const Voice& v : m.Voices())
    EXPECT_FALSE(v.Active && v.GainLeft == 10);
}

TEST(Mixer, AFrameStartsAtMostAFewOfAKindTheLoudestFirst) {
  Mixer m;
  std::vector<SoundEvent> beams;
  // The loudest come last, so a mixer that took events in order of arrival would keep the 1000 and
  // fail.
  for (int32_t g = 1000; g <= 10000; g += 1000)
    beams.push_back(At(SoundKind::BeamFired, g, g));
  m.Start(Of(beams));
  const int perFrame = VoiceOf(SoundKind::BeamFired).PerFrame;
  EXPECT_EQ(m.Sounding(), perFrame);
  for (const Voice& v : m.Voices()) {
    if (v.Active) {
      // With a PerFrame of 3, for example, 10000, 9000 and 8000 are kept and the bound is 7000.
      EXPECT_GT(v.GainLeft, 10000 - 1000 * perFrame);
    }
  }
}

TEST(Mixer, StopSilencesAtOnce) {
  Mixer m;
  m.Start(Of({At(SoundKind::LargeExplosion, 32767, 32767)}));
  // Shows that the voice was sounding; without this the silence after Stop would prove nothing.
  EXPECT_GT(Peak(Mixed(m, 500)), 0);
  m.Stop();
  EXPECT_EQ(Peak(Mixed(m, 500)), 0);
}

TEST(Mixer, TheSameSoundsGiveTheSameSamples) {
  auto run = [] {
    Mixer m;
    std::vector<int16_t> all;
    for (int frame = 0; frame < 20; ++frame) {
      m.Start(Of({At(kEveryKind[frame % 9], 20000 + frame, 9000)}));
      // Blocks alternate between 1319 and 1320 pairs, so voices carry over buffers of uneven size.
      // Each run has its own Mixer, so equal output also means that nothing is left over from the
      // run before.
      std::vector<int16_t> s = Mixed(m, 1319 + static_cast<uint32_t>(frame % 2));
      all.insert(all.end(), s.begin(), s.end());
    }
    return all;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
