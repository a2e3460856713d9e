// Recording a session as a script of the headless runner's format: the seed,
// then what reached the devices at the start of each frame. Replayed with
// kestrom-headless --script FILE, it gives the same battle, state for state.
//
// Comment lines note the screenshots ("# screenshot kestrom-0001.png shows
// frame 120"), the fleets every five seconds of play ("# fleets 182 40 51":
// after frame 182, 40 ships of the player's side and 51 of the enemy's, for
// a replay's timeline) and, at the end, the number of frames that ran
// ("# frames 300").
//
// The recording is flushed at least once a second while the game runs, at
// screenshots and the end, and whenever the host asks (host keys, focus
// loss), so that a session that crashes or is killed keeps all but its last
// second.
//
// A write that fails (a full disk, /dev/full) is noticed at once: one line
// on the error stream names the file and gives the system's reason, and the
// game plays on.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/replay/script.h"

// What the game can see of the input devices: the mouse in screen pixels, its
// buttons, and the Shift, Ctrl and Alt bits of the flag byte.
struct DeviceState {
  int Column = 0;
  int Row = 0;
  uint16_t Buttons = 0;
  uint8_t Flags = 0;

  static DeviceState Of(PC& pc);
};

class Recorder {
 public:
  explicit Recorder(std::ostream& out) : out_(&out) {}
  // A recording into the file of this name; its failure is said on err.
  Recorder(std::ostream& out, std::string name, std::ostream& err)
      : out_(&out), name_(std::move(name)), err_(&err) {}

  void Seed(uint64_t seed);
  // The changes from before to after, and the keys that went into the buffer,
  // as the events of one frame.
  void Frame(uint32_t frame, const DeviceState& before, const DeviceState& after,
             const std::vector<KeyStroke>& keys);
  // Events as they stand, a replay's input among them.
  void Events(std::span<const ScriptEvent> events);
  void Screenshot(const std::string& file, uint32_t frame);
  void Fleets(uint32_t frame, int yours, int enemy);
  void Finish(uint32_t frames);

  // The game has gone back to the end of this frame (F2): what was
  // recorded after it is taken back, and the recording goes on from there.
  // The file is written over from that point; at Finish, what is left of a
  // longer branch beyond the new end is blanked out as one comment line.
  // False, and nothing changed, when the stream cannot seek (a pipe).
  bool Rewind(uint32_t frame);

  // Hands everything recorded so far to the file.
  void Flush();
  // Flushes when a second or more has passed since the last flush by this
  // clock (nanoseconds, monotonic), and at the first call.
  void FlushIfDue(uint64_t nowNs);
  // True once a write failed.
  bool Failed() const { return failed_; }
  // The file's name as given, and the system's reason once a write failed.
  const std::string& Name() const { return name_; }
  const std::string& Reason() const { return reason_; }

 private:
  // Says a failed write, once.
  void Check();

  std::ostream* out_;
  std::string name_;
  std::ostream* err_ = nullptr;
  bool failed_ = false;
  std::string reason_;
  bool flushed_ = false;
  uint64_t lastFlushNs_ = 0;

  // Where the lines of each frame end in the file, for Rewind.
  struct Mark {
    uint32_t Frame = 0;
    std::streamoff End = 0;
  };
  void MarkEnd(uint32_t frame);
  std::vector<Mark> marks_;
  std::streamoff start_ = 0;    // after the seed
  std::streamoff written_ = 0;  // the furthest the file has been written
};
