// The sound of a host session: after each frame the run's sound track (see
// platform/sound/sound_track.h) gives the frame's samples, and the session
// hands them to its view to play. The player turns the sound off and on
// (F5); a seek at headless speed plays nothing; away from ×1 the samples
// follow the PC's speed, higher and faster or lower and slower, as a tape
// would, so that the sound keeps pace with the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/pc_speed.h"
#include "platform/sound/sound_track.h"

struct Game;

class SessionSound {
 public:
  SessionSound(bool on, int volume);

  // After a frame at the PC's time pcNs and speed: the samples to play now
  // (pairs, left first), empty while the sound is off.
  const std::vector<int16_t>& Frame(const Game& g, uint64_t pcNs, PcSpeed speed);
  // A frame of a seek at headless speed: nothing is heard.
  void Skip(uint64_t pcNs) { track_.Skip(pcNs); }
  // A new run: its time starts at 0.
  void Restart() { track_.Restart(); }

  // F5. Returns whether the sound is now on.
  bool Toggle();
  bool On() const { return on_; }

 private:
  SoundTrack track_;
  std::vector<int16_t> played_;
  bool on_;
};

// The pairs of samples as heard at speed: every 2^n-th kept at ×2^n, each
// repeated 2^n times at ×1/2^n. first: the number of the first pair in the
// run, so that which pairs are kept does not depend on how frames fall.
void FollowSpeed(const std::vector<int16_t>& pairs, uint64_t first, PcSpeed speed,
                 std::vector<int16_t>& out);
