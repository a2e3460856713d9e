// Input scripts: the input of a session, frame by frame, as text.
//
// One event a line, '#' starts a comment, frames never decrease:
//   seed 12345            (optional, first line)
//   10 mouse 140 100      move the mouse to screen pixel (140, 100)
//   10 press left         left | right | middle | shift | ctrl | alt
//   12 release left
//   20 key s              a printable character, a key name or a raw pair 0xE0:0x49
//   21 key hash           '#', which as itself would start a comment
// The headless runner replays scripts; the desktop game records them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc/pc.h"

enum class ScriptAction : uint8_t { Mouse, Press, Release, Key };
enum class ScriptButton : uint8_t { Left, Right, Middle, Shift, Ctrl, Alt };

struct ScriptEvent {
  uint32_t Frame = 0;
  ScriptAction Action = ScriptAction::Key;
  int X = 0;  // Mouse: screen pixel
  int Y = 0;
  ScriptButton Button = ScriptButton::Left;  // Press, Release
  KeyStroke Key;                             // Key
};

// From a comment line "# fleets F Y E" of a recording: after frame F, Y
// ships of the player's side and E of the enemy's.
struct FleetNote {
  uint32_t Frame = 0;
  int Yours = 0;
  int Enemy = 0;
};

struct Script {
  std::optional<uint64_t> Seed;
  std::vector<ScriptEvent> Events;  // in frame order
  // From a comment line "# frames N", as the desktop game ends its
  // recordings with: the number of frames the session ran.
  std::optional<uint32_t> FramesRun;
  // The fleets every five seconds, as a recording notes them for the
  // replay's timeline; nothing of the run depends on them.
  std::vector<FleetNote> Fleets;
  // Set when the text ended in a line without its line end (cut off mid-way),
  // which was left out: "line N: what, cut off; read up to line N - 1"; read
  // from a file, the file's name comes first.
  std::string Warning;
};

// A seed as the seed line and the runner's --seed take it: a decimal whole
// number from 0 to 2^64 - 1, nothing else.
bool ParseSeed(std::string_view text, uint64_t& seed);

// Whether a script types Esc, which ends the run.
bool TypesEsc(const Script& script);

// Parses a script; on a fault returns false and sets error to "line N: what".
// Lines end in "\n", "\r\n" or "\r". A last line without its line end (a
// recording cut off by a crash or a kill) is never used: it is left out with
// a Warning, and refused when no whole line comes before it. A frame that
// types more keys than the keyboard buffer holds (15) is refused, as the
// buffer would lose the last of them.
bool ParseScript(std::string_view text, Script& out, std::string& error);

// The largest script or recording that is read: over an hour of the busiest
// input, and far less than memory.
constexpr size_t kMaxScriptBytes = 64 * 1024 * 1024;

struct ScriptFileError {
  bool Unreadable = false;  // not there, not a regular file, too large, unreadable
  std::string Message;      // names the file as used, with the reason or the line
};

// Reads the script or recording at path, relative to the working directory:
// a regular file of at most kMaxScriptBytes, parsed as ParseScript does. On a
// fault returns false with the message: "/abs/FILE: No such file or
// directory", "/abs/FILE: line 3: unknown key", or, for a file whose first
// line is neither a seed line nor an event, "/abs/FILE is not a Kestrom
// recording (line 1: a frame number from 1)". A Warning starts with the file.
bool ReadScriptFile(const std::string& path, Script& out, ScriptFileError& error);

// One event as a script line (without the line end).
std::string FormatScriptEvent(const ScriptEvent& e);

// A key by its script name: a printable character, a name (esc, enter, space,
// tab, backspace, pgup, pgdn, home, end, ins, del, up, down, left, right,
// f1 .. f12, and hash for '#', which would start a comment) or a raw pair
// "0xE0:0x49".
std::optional<KeyStroke> KeyByName(std::string_view name);

// The script name of a key: the inverse of KeyByName.
std::string KeyName(KeyStroke k);

// Applies one event to the machine's devices.
void ApplyScriptEvent(PC& pc, const ScriptEvent& e);

// Plays a script into the machine, frame by frame.
class ScriptPlayer {
 public:
  ScriptPlayer() = default;
  explicit ScriptPlayer(Script script) : script_(std::move(script)) {}

  // Applies the events of every frame up to this one that have not been
  // applied yet. Returns the keys that the keyboard buffer took.
  std::vector<KeyStroke> Play(PC& pc, uint32_t frame);
  // True once every event has been applied.
  bool Done() const { return next_ >= script_.Events.size(); }
  const Script& Played() const { return script_; }
  // The events applied so far.
  std::span<const ScriptEvent> Applied() const { return {script_.Events.data(), next_}; }
  // From the first event again, for a run from the start.
  void Rewind() { next_ = 0; }
  // How far the recording has been played, for a keyframe to go back to.
  struct Cursor {
    size_t Next = 0;
    uint32_t Dropped = 0;
    uint32_t FirstDropped = 0;
  };
  Cursor Position() const { return {next_, dropped_, firstDropped_}; }
  void MoveTo(Cursor c) {
    next_ = c.Next;
    dropped_ = c.Dropped;
    firstDropped_ = c.FirstDropped;
  }
  // The keys that a full keyboard buffer dropped, and the frame of the first.
  uint32_t Dropped() const { return dropped_; }
  uint32_t FirstDroppedFrame() const { return firstDropped_; }

 private:
  Script script_;
  size_t next_ = 0;
  uint32_t dropped_ = 0;
  uint32_t firstDropped_ = 0;
};
