/*
 * Turns the run's sound track into the samples to play for one frame, in a single buffer used
 * again for each frame, and moves the track's time on even while the sound is off.
 */
#include "platform/session/session_sound.h"

SessionSound::SessionSound(bool on, int volume) : on_(on) {
  track_.SetVolume(volume);
}

const std::vector<int16_t>& SessionSound::Frame(const Game& g, uint64_t pcNs, PcSpeed speed) {
  played_.clear();
  if (!on_) {
    track_.Skip(pcNs);
    return played_;
  }
  // Read before the track makes this frame's samples, so that it numbers the first of them.
  const uint64_t first = track_.SamplesDone();
  track_.Frame(g, pcNs);
  FollowSpeed(track_.Samples(), first, speed, played_);
  return played_;
}

bool SessionSound::Toggle() {
  on_ = !on_;
  return on_;
}

void FollowSpeed(const std::vector<int16_t>& pairs, uint64_t first, PcSpeed speed,
                 std::vector<int16_t>& out) {
  out.clear();
  const size_t n = pairs.size() / 2;
  if (speed.Exponent >= 0) {
    const uint64_t every = uint64_t{1} << speed.Exponent;
    for (size_t i = 0; i < n; ++i) {
      // At exponent 1 and first 5, pairs 6, 8 and 10 are kept.
      if ((first + i) % every != 0) continue;
      out.push_back(pairs[2 * i]);
      out.push_back(pairs[2 * i + 1]);
    }
    return;
  }
  const int times = 1 << -speed.Exponent;
  for (size_t i = 0; i < n; ++i) {
    for (int k = 0; k < times; ++k) {
      out.push_back(pairs[2 * i]);
      out.push_back(pairs[2 * i + 1]);
    }
  }
}
