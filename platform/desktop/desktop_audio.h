// The window's sound: SDL's audio device at 48,000 stereo pairs of 16-bit
// samples a second, fed from a queue. Each frame's samples join the queue
// when the frame ends; when the queue has run dry (at the start, after a
// pause) one frame of silence goes first, so that the sound plays a frame
// behind the picture and never stutters. A queue grown past a quarter of a
// second (the host stalled) is dropped, so that the sound never drifts from
// the picture. The device opens when the first samples come, so that a game
// that never plays (no data, the sound off) never asks for one; silenced
// (a pause, a seek, F5) for a second it closes, until samples come again, so
// that a paused game takes no time for its sound.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

class DesktopAudio {
 public:
  // notes: where the line that there is no audio device goes.
  explicit DesktopAudio(std::ostream& notes) : notes_(notes) {}
  ~DesktopAudio();
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  void Play(const int16_t* pairs, size_t count);
  // What is queued is dropped: silence at once; the device stands until
  // samples come again. Times are the window's clock, in nanoseconds.
  void Silence(uint64_t nowNs);
  // When a silenced device is to close, if one is.
  std::optional<uint64_t> CloseAt() const;
  // Closes a device silenced long enough.
  void Idle(uint64_t nowNs);

 private:
  // Opens the host's audio device; without one, says so in one line and
  // plays nothing.
  void Open();

  std::ostream& notes_;
  bool ready_ = false;   // SDL's audio is started
  bool failed_ = false;  // there is no device: nothing is tried again
  SDL_AudioDeviceID device_ = 0;
  std::optional<uint64_t> silentSince_;
  std::vector<int16_t> silence_;
};
