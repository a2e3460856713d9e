// Watching a recording: its input played into the PC frame by frame up to
// its last recorded frame, and the frames a seek goes to.
//
// The last recorded frame is the last one the recording speaks of: its last
// event, or the "# frames N" note that the desktop game ends a recording
// with. A recording whose last event is the Esc that ended its session is
// watched up to the frame before that Esc: the battle as it was, still
// running, for the watcher to rewind or to take over.
//
// A seek goes from a frame: Right and Left 364 frames (10 seconds of the
// game's 36.4 frames a second), Page Down and Page Up 2,184 (a minute), Home
// to frame 1 and End to the last recorded frame, always within those two.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/replay/script.h"
#include "platform/session/keymap.h"

enum class Seek : uint8_t { Forward, Back, ForwardMinute, BackMinute, Start, End };

constexpr uint32_t SeekStepFrames = 364;
constexpr uint32_t SeekMinuteFrames = 2184;

class Replay {
 public:
  Replay() = default;  // none: every frame is the player's
  explicit Replay(Script recording);

  // A recording with frames to watch.
  bool Active() const { return last_ > 0; }
  uint32_t LastFrame() const { return last_; }
  // Frames 1 .. LastFrame are the recording's.
  bool Holds(uint32_t frame) const { return frame >= 1 && frame <= last_; }

  // The recording's events of every frame up to this one (at most the last
  // recorded frame) that have not been applied yet; the keys the buffer took.
  std::vector<KeyStroke> Play(PC& pc, uint32_t frame);
  // The events played so far.
  std::span<const ScriptEvent> Played() const { return player_.Applied(); }
  // For a run from the start.
  void Rewind() { player_.Rewind(); }
  // Where the recording has been played to, and back there (a keyframe).
  ScriptPlayer::Cursor Position() const { return player_.Position(); }
  void MoveTo(ScriptPlayer::Cursor c) { player_.MoveTo(c); }

  // The recording ends after this frame (at least 1): the player takes
  // command from the next.
  void EndAfter(uint32_t frame) { last_ = frame >= 1 && frame < last_ ? frame : last_; }

  // The frame a seek from this one goes to.
  uint32_t Target(Seek s, uint32_t from) const;

 private:
  ScriptPlayer player_;
  uint32_t last_ = 0;
};

// The seek of a key while a replay runs: the arrows right and left, Page Down
// and Up, Home and End; none for other keys, which are the game's.
std::optional<Seek> SeekOfKey(HostKey key);

// The game's time at the end of frame n, at 36.4 frames a second: "0:00",
// "12:34", "1:02:03".
std::string FrameTimeText(uint32_t frame);
