/*
 * Moves a replay to the frame asked for, either by running on quickly or by starting over. A
 * request waits in asked_ until StartFrame, where StartSeek either sets a fast target or names a
 * frame behind, for which StartFrame throws RunAgain. Reruns::Run catches that and loops with a
 * new PC and Game. EndFrame stops the fast frames at their target and hands back the PC time they
 * reached.
 */
#include "platform/rerun.h"

#include <algorithm>

#include "platform/pc_speed.h"
#include "shell/program.h"

void FastFrames::Begin(uint32_t target, uint64_t pcNs) {
  active_ = true;
  target_ = target;
  startNs_ = pcNs;
  ticks_ = 0;
}

void FastFrames::WaitForTick(PC& pc) {
  ++ticks_;
  pc.DeliverTick();
}

uint64_t FastFrames::Nanoseconds() const {
  // Worked out from the whole tick count, so the rounding of single ticks cannot add up.
  return startNs_ + TickTimeNs(ticks_);
}

void ReplayWatch::AskFrame(uint32_t frame) {
  if (!Watching()) return;
  asked_ = std::clamp<uint32_t>(frame, 1, replay_.LastFrame());
}

uint32_t ReplayWatch::From() const {
  if (asked_) return *asked_;
  if (fast_.Active()) return fast_.Target();
  return shown_;
}

void ReplayWatch::RunAgainTo(uint32_t frame, uint64_t pcNs) {
  replay_.Rewind();
  fast_.Begin(frame, pcNs);
}

std::optional<uint32_t> ReplayWatch::StartSeek(uint32_t frame, uint64_t pcNs) {
  if (!asked_) return std::nullopt;
  // Taken and cleared before StartFrame can throw, so the same request is not met again in the
  // next run.
  const uint32_t target = *asked_;
  asked_.reset();
  if (target >= frame) {  // ahead: on from here
    if (fast_.Active())
      fast_.SetTarget(target);
    else
      fast_.Begin(target, pcNs);
    return std::nullopt;
  }
  // With frame 101 about to start, target 100 is already on the screen and needs nothing. While
  // fast frames run, frame 100 was passed without being shown, so it has to be run again.
  if (!fast_.Active() && target + 1 == frame) return std::nullopt;  // the frame shown
  fast_.End();
  return target;
}

ReplayWatch::Input ReplayWatch::StartFrame(PC& pc, uint32_t frame, uint64_t pcNs) {
  if (std::optional<uint32_t> back = StartSeek(frame, pcNs)) throw RunAgain{*back};
  Input in;
  if (Watching() && replay_.Holds(frame)) {
    in.Players = false;
    in.Keys = replay_.Play(pc, frame);
  } else if (Watching()) {
    // This ends Watching(), so HandOver is reported for one frame only.
    handedOver_ = true;
    in.HandOver = true;
  }
  if (escAsked_) {
    escAsked_ = false;
    const KeyStroke esc{0x1B, 0x01};
    in.Esc = pc.Keyboard().Push(esc);
    if (in.Esc) in.Keys.push_back(esc);
  }
  return in;
}

ReplayWatch::End ReplayWatch::EndFrame(uint32_t frame) {
  End e;
  if (fast_.Active() && frame >= fast_.Target()) {
    e.FastEnded = true;
    e.PcNs = fast_.Nanoseconds();
    fast_.End();
  }
  e.RecordingEnded = Watching() && frame == replay_.LastFrame();
  return e;
}

int Reruns::Run(const Prepare& prepare) {
  std::optional<uint32_t> again;
  for (;;) {
    if (again && !again_)
      again_ = std::make_unique<Dos>(first_.DataDir(), first_.HomeDir(), first_.Out(), "");
    // The new run is set up before the one given up goes: the host never
    // holds a machine that is gone.
    auto nextPc = std::make_unique<PC>(host_);
    nextPc->SeedOverride = setup_.Seed;
    nextPc->Mouse().Installed = setup_.MouseInstalled;
    auto nextGame = std::make_unique<Game>(*nextPc, again ? *again_ : first_);
    prepare(*nextPc, *nextGame, again);
    // The old game is destroyed before the PC it was built on.
    game_ = std::move(nextGame);
    pc_ = std::move(nextPc);
    try {
      return RunProgram(*game_);
    } catch (const RunAgain& a) {
      again = a.Frame;
      ++againCount_;
    }
  }
}
