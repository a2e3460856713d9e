// The host session's part of the replay's timeline (platform/session/timeline.h):
// the host's pointer near the bottom of the picture brings it up, and it
// hides a few seconds after the pointer has left it; a click or a drag on
// it seeks. The fleets are counted every five seconds of the game as the
// replay's frames run, at headless speed or live.
#include <algorithm>

#include "platform/session/host_session.h"

void HostSession::TimelinePointer(double x, double y) {
  pointerX_ = std::clamp(x, 0.0, PictureWidth - 1.0);
  pointerY_ = std::clamp(y, 0.0, PictureHeight - 1.0);
  const bool near = NearTimeline(static_cast<int>(pointerY_));
  if (near || dragging_) timelineUntil_ = clock_.Real() + TimelineShownNs;
  if (dragging_)
    SeekTo(TimelineFrameAt(static_cast<int>(pointerX_), watch_.Recording().LastFrame()));
  if (timelineUntil_ != 0) ShowScreen();
}

bool HostSession::TimelineButton(uint16_t bit, bool down) {
  if (bit != 1) return false;
  if (!down) {
    dragging_ = false;
    return false;
  }
  if (!TimelineShown() || !OnTimeline(static_cast<int>(pointerY_))) return false;
  dragging_ = true;
  SeekTo(TimelineFrameAt(static_cast<int>(pointerX_), watch_.Recording().LastFrame()));
  return true;
}

// Hidden when its time is up, or once the replay is over.
void HostSession::TimelineTime() {
  if (timelineUntil_ == 0 || dragging_) return;
  if (watch_.Watching() && clock_.Real() < timelineUntil_) return;
  timelineUntil_ = 0;
  dirty_ = true;
}

// Watched, for the timeline; played, into the recording being made.
void HostSession::NoteFleets(uint32_t frame) {
  if (frame % Keyframes::Every != 0) return;
  const bool watching = watch_.Watching();
  if (!watching && !setup_.Recording) return;
  const FleetCounts c = CountFleets(run_.TheGame->world.crafts);
  if (watching) fleets_[frame] = c;
  if (!watching && setup_.Recording) setup_.Recording->Fleets(frame, c.Yours, c.Enemy);
}

void HostSession::DrawTimelineOver(RgbPicture& pic) const {
  const std::vector<uint32_t> keyframes = keyframes_.Frames();
  TimelineView v;
  v.Last = watch_.Recording().LastFrame();
  v.Present = watch_.AskedFrame().value_or(watch_.Fast() ? watch_.FastTarget() : shownFrame_);
  v.Keyframes = keyframes;
  v.Fleets = &fleets_;
  v.PointerX = static_cast<int>(pointerX_);
  v.PointerY = static_cast<int>(pointerY_);
  DrawTimeline(pic, v);
}
