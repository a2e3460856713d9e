// Taking command of a replay at any frame: F9 while it is paused ends the
// recording after the frame shown, and the pause ends as at the recording's
// own end, so the player's input counts from the next frame. A recording
// being made holds the replayed input up to that frame and the player's
// after it (HandOver), so it replays to the battle as played.
#include "platform/session/host_session.h"

void HostSession::TakeCommand() {
  if (!watch_.Watching() || !pause_.Paused || pause_.HelpShown || Seeking()) return;
  if (!run_.Steps.Started || run_.Steps.Ended) return;
  watch_.TakeCommandAfter(run_.Pc->Frame());
}

// F2: back to the keyframe ten to fifteen seconds before the frame shown,
// never before the game became the player's, and paused there. The frames
// after it are a branch given up: their keyframes go, and so does what the
// recording holds of them.
void HostSession::GoBack() {
  if (!run_.Steps.Started || run_.Steps.Ended) return;
  const uint32_t now = run_.Pc->Frame();
  const uint32_t want = now > SeekStepFrames ? now - SeekStepFrames : 0;
  const Keyframe* k = keyframes_.AtOrBefore(want < playFrom_ ? playFrom_ : want);
  if (!k || k->Frame < playFrom_ || k->Frame >= now) return;
  if (setup_.Recording && !setup_.Recording->Rewind(k->Frame)) {
    Note("the recording cannot be taken back: F2 does nothing while it is made");
    return;
  }
  PutBack(*k, *run_.Pc, *run_.TheGame);
  clock_.ResumeLive(k->Ticks);
  frame_ = k->Frame;
  keyframes_.DropAfter(k->Frame);
  queue_ = InputQueue();
  queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
  queue_.Buttons(captured_ ? hostButtons_ : 0);
  shownFrame_ = k->Frame;
  screen_ = run_.Pc->DisplayMemory();
  colours_ = run_.Pc->Colours();
  title_.Recount();
  if (!pause_.Paused) Pausing(HostEvent::PauseKey);
  ShowScreen();
  UpdateTitle(true, true);
}
