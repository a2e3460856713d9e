/*
 * Turns the PC's time into a count of pairs due and mixes just the difference from done_, so that
 * rounding never adds up from frame to frame.
 */
#include "platform/sound/sound_track.h"

#include <algorithm>

#include "shell/game.h"

uint64_t SamplesAt(uint64_t pcNs) {
  constexpr uint64_t kSecond = 1000000000;
  // Split at the whole second so that no product overflows: 1.5 s gives 48000 + 24000.
  return pcNs / kSecond * SampleRate + pcNs % kSecond * SampleRate / kSecond;
}

void SoundTrack::Frame(const Game& g, uint64_t pcNs) {
  FindSoundEvents(g.world, g.view, events_);
  mixer_.Start(events_);
  // A time behind done_ gives n = 0 instead of wrapping round.
  const uint64_t due = std::max(SamplesAt(pcNs), done_);
  const auto n = static_cast<uint32_t>(due - done_);
  samples_.resize(2 * size_t{n});
  mixer_.Mix(samples_.data(), n);
  done_ = due;
  if (volume_ == 100) return;
  for (int16_t& s : samples_)
    s = static_cast<int16_t>(s * volume_ / 100);
}

void SoundTrack::Skip(uint64_t pcNs) {
  mixer_.Stop();
  samples_.clear();
  done_ = std::max(SamplesAt(pcNs), done_);
}

void SoundTrack::Restart() {
  mixer_.Stop();
  samples_.clear();
  done_ = 0;
}

void SoundTrack::SetVolume(int percent) {
  volume_ = std::clamp(percent, 0, 100);
}
