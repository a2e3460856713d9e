// Seeking in a replay by running the game again: the PC is deterministic, so
// the screen of any frame of a recording is had by running the program on
// the recording's input up to that frame. Nothing of the game's state is
// ever set by hand.
//
// A seek ahead runs the frames up to the target at headless speed on the
// PC that is running. A seek back gives that run up between two frames: the
// host session (platform/session/host_session.h) runs the program again on
// a new PC and game, whose frames run at headless speed up to the target.
// From there the run goes on live, as if it had been watched all along.
//
// The files the game writes: a run again starts the program again, and its
// start-up writes kestrom.log and errors.log afresh, line for line as the
// first start did (the start-up creates them empty), so that the player's
// directory holds the logs of one run. A run again gets no command-line
// argument: with VERSION the first start has appended its lines to
// VERSION.LOG, which a run again would append once more; the argument
// changes nothing else the game does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/replay/replay.h"
#include "platform/replay/script.h"

// The frames of a seek: towards this target at headless speed.
class FastFrames {
 public:
  void Begin(uint32_t target) {
    active_ = true;
    target_ = target;
  }
  void End() { active_ = false; }
  bool Active() const { return active_; }
  uint32_t Target() const { return target_; }
  void SetTarget(uint32_t target) { target_ = target; }

 private:
  bool active_ = false;
  uint32_t target_ = 0;
};

// A replay as a host runs it: the recording's input in the recording's
// frames, then the player's; the seeks the player asks for, started at the
// next frame's start; the player's Esc, which ends the replay as it ends the
// game. The host presents only the frames Shows allows, and runs Fast frames
// on a virtual clock, as the headless runner does.
class ReplayWatch {
 public:
  ReplayWatch() = default;  // no replay: every frame is the player's
  explicit ReplayWatch(Script recording) : replay_(std::move(recording)) {}

  // The recording's input reaches the game, not the player's: until the
  // frame after the last recorded one.
  bool Watching() const { return replay_.Active() && !handedOver_; }
  const Replay& Recording() const { return replay_; }
  std::span<const ScriptEvent> Played() const { return replay_.Played(); }

  // Seeks go from the frame a seek asked for already goes to, else from
  // the frame shown.
  void Ask(Seek s) { AskFrame(replay_.Target(s, From())); }
  void AskFrame(uint32_t frame);
  bool Asked() const { return asked_.has_value(); }
  std::optional<uint32_t> AskedFrame() const { return asked_; }
  // The player's Esc, typed at the next frame's start.
  void AskEsc() { escAsked_ = true; }

  // Frames at headless speed towards a seek's target.
  bool Fast() const { return fast_.Active(); }
  uint32_t FastTarget() const { return fast_.Target(); }

  // Whether the host shows this frame's screen: not the frames of a seek
  // before its target.
  bool Shows(uint32_t frame) const { return !fast_.Active() || frame == fast_.Target(); }
  void Shown(uint32_t frame) { shown_ = frame; }
  uint32_t ShownFrame() const { return shown_; }

  // A run again has begun: the recording from its start, at headless speed
  // up to that frame.
  void RunAgainTo(uint32_t frame);
  // The player takes command after this frame, before the recording's end:
  // what it holds after the frame is never played.
  void TakeCommandAfter(uint32_t frame) { replay_.EndAfter(frame); }
  // A keyframe has been put back: the recording played to its position, at
  // headless speed from there up to the seek asked for.
  ScriptPlayer::Cursor Position() const { return replay_.Position(); }
  void ResumeAt(ScriptPlayer::Cursor position, uint32_t target) {
    replay_.MoveTo(position);
    asked_.reset();
    fast_.Begin(target);
  }

  // Before frame `frame` starts: takes the seek asked for. One ahead goes on
  // at headless speed from here; one back gives the run up: its target is
  // returned, and the host runs the program again (RunAgainTo) on a new PC
  // and game. None when there is nothing to run again.
  std::optional<uint32_t> StartSeek(uint32_t frame);

  struct Input {
    bool Players = true;          // the player's input reaches the game in this frame
    bool HandOver = false;        // the first such frame after the recording's
    bool Esc = false;             // the player's Esc went to the keyboard buffer
    std::vector<KeyStroke> Keys;  // the keys the buffer took: the recording's, Esc
  };
  // At a frame's start, before anything of the frame has run and after
  // StartSeek: plays the recording's input, types the Esc asked for.
  Input StartFrame(PC& pc, uint32_t frame);

  struct End {
    bool FastEnded = false;       // the seek's target
    bool RecordingEnded = false;  // the last recorded frame
  };
  End EndFrame(uint32_t frame);

 private:
  uint32_t From() const;

  Replay replay_;
  FastFrames fast_;
  std::optional<uint32_t> asked_;
  bool escAsked_ = false;
  bool handedOver_ = false;
  uint32_t shown_ = 0;
};
