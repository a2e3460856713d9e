// Seeking in a replay by running the game again: the PC is deterministic, so
// the screen of any frame of a recording is had by running the program on
// the recording's input up to that frame. Nothing of the game's state is
// ever set by hand.
//
// A seek ahead runs the frames up to the target at headless speed on the
// PC that is running (FastFrames). A seek back gives that run up: the host's
// frame start throws RunAgain, before the frame has touched anything, and
// Reruns starts the program again on a fresh PC and game, whose frames the
// host runs at headless speed up to the target. From there the run goes on
// live, as if it had been watched all along.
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
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/pc.h"
#include "platform/replay.h"
#include "platform/script.h"
#include "shell/dos.h"
#include "shell/game.h"

// Thrown by a host's frame start: run the program again from its start, up
// to this frame at headless speed.
struct RunAgain {
  uint32_t Frame;
};

// The frames of a seek, run at headless speed: a wait for a tick advances
// the PC's time to that tick at once, as in the headless runner, from the
// PC's time at the seek's start.
class FastFrames {
 public:
  void Begin(uint32_t target, uint64_t pcNs);
  void End() { active_ = false; }
  bool Active() const { return active_; }
  uint32_t Target() const { return target_; }
  void SetTarget(uint32_t target) { target_ = target; }

  void WaitForTick(PC& pc);
  uint64_t Nanoseconds() const;

 private:
  bool active_ = false;
  uint32_t target_ = 0;
  uint64_t startNs_ = 0;
  uint64_t ticks_ = 0;
};

// A replay as a host runs it: the recording's input in the recording's
// frames, then the player's; the seeks the player asks for, started at the
// next frame's start; the player's Esc, which ends the replay as it ends the
// game. The host presents only the frames Shows allows, and runs Fast frames
// with WaitForTick and FastNanoseconds in place of its own clock.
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
  void WaitForTick(PC& pc) { fast_.WaitForTick(pc); }
  uint64_t FastNanoseconds() const { return fast_.Nanoseconds(); }

  // Whether the host shows this frame's screen: not the frames of a seek
  // before its target.
  bool Shows(uint32_t frame) const { return !fast_.Active() || frame == fast_.Target(); }
  void Shown(uint32_t frame) { shown_ = frame; }
  uint32_t ShownFrame() const { return shown_; }

  // A run again has begun (see Reruns): the recording from its start, at
  // headless speed up to that frame, from the PC's time pcNs.
  void RunAgainTo(uint32_t frame, uint64_t pcNs);

  // Before frame `frame` starts: takes the seek asked for. One ahead goes on
  // at headless speed from here; one back gives the run up: its target is
  // returned, and the host runs the program again (RunAgainTo) on a new PC
  // and game. None when there is nothing to run again.
  std::optional<uint32_t> StartSeek(uint32_t frame, uint64_t pcNs);

  struct Input {
    bool Players = true;          // the player's input reaches the game in this frame
    bool HandOver = false;        // the first such frame after the recording's
    bool Esc = false;             // the player's Esc went to the keyboard buffer
    std::vector<KeyStroke> Keys;  // the keys the buffer took: the recording's, Esc
  };
  // At a frame's start, before anything of the frame has run: starts the
  // seek asked for (throws RunAgain for one back), plays the recording's
  // input, types the Esc asked for.
  Input StartFrame(PC& pc, uint32_t frame, uint64_t pcNs);

  struct End {
    bool FastEnded = false;  // the seek's target: the PC's time is PcNs from here
    uint64_t PcNs = 0;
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

// How the PC of each run is set up.
struct RunSetup {
  std::optional<uint64_t> Seed;
  bool MouseInstalled = true;
};

class Reruns {
 public:
  // prepare is called with each run's PC and game before its start, with
  // the frame of the RunAgain that asked for it (none for the first run).
  using Prepare = std::function<void(PC& pc, Game& game, std::optional<uint32_t> again)>;

  Reruns(Backend& host, const Dos& dos, RunSetup setup) : host_(host), first_(dos), setup_(setup) {}

  // Runs the program as RunProgram does, again from the start at each
  // RunAgain; the exit code of the run that ended.
  int Run(const Prepare& prepare);
  // The services of the run that ended, for explaining a file fault.
  const Dos& Services() const { return again_ ? *again_ : first_; }
  // The PC of the last run; it stays until the Reruns go.
  const PC* Machine() const { return pc_.get(); }
  // How often the program was started again.
  int Again() const { return againCount_; }

 private:
  Backend& host_;
  const Dos& first_;
  RunSetup setup_;
  std::unique_ptr<Dos> again_;
  std::unique_ptr<PC> pc_;
  std::unique_ptr<Game> game_;
  int againCount_ = 0;
};
