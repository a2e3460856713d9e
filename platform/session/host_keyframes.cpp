// The host session's keyframes (platform/replay/keyframes.h).
//
// In a game being played (also after taking command of a replay), one is
// taken every five seconds as it runs. While a replay is watched only frames run on the virtual
// clock from the run's start, or from a keyframe, are kept: theirs are the headless runner's states
// exactly, clock lines and idle count and all, while a frame watched live has the host's timing in
// it. The first seek back runs the recording again from its start (platform/replay/rerun.h) and
// keeps keyframes on the way; from then on a seek, back or ahead, puts the nearest keyframe before
// its target back and runs only the frames from there.
#include "platform/session/host_session.h"

void HostSession::KeepKeyframe(uint32_t frame) {
  if (watch_.Watching() && !exact_) return;
  if (!keyframes_.Due(frame)) return;
  std::unique_ptr<Keyframe> k =
      TakeKeyframe(*run_.Pc, *run_.TheGame, keyframes_.AtOrBefore(frame), frame);
  k->Played = watch_.Position();
  k->Ticks = clock_.Delivered();
  keyframes_.Add(std::move(k));
}

// The seek asked for, through the nearest keyframe before its target when
// that is nearer than the frames from here, or when the frames from here
// are not the runner's.
bool HostSession::SeekThroughKeyframe() {
  const uint32_t target = *watch_.AskedFrame();
  const uint32_t next = run_.Pc->Frame() + 1;
  if (target + 1 == next && !watch_.Fast()) return false;  // the frame shown
  const Keyframe* k = keyframes_.AtOrBefore(target - 1);
  if (!k) return false;
  if (target >= next && exact_ && k->Frame < next) return false;  // on from here
  PutBack(*k, *run_.Pc, *run_.TheGame);
  clock_.ResumeRun(k->Ticks);
  clock_.BeginFast();
  frame_ = k->Frame;
  watch_.ResumeAt(k->Played, target);
  exact_ = true;
  ++restores_;
  return true;
}
