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
