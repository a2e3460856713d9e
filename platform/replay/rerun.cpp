/*
 * Steers a replay between live and headless frames through three states: the frame asked for, the
 * fast run's target and the hand-over to the player. For each frame StartSeek comes first, then
 * StartFrame, then EndFrame.
 */
#include "platform/replay/rerun.h"

#include <algorithm>

void ReplayWatch::AskFrame(uint32_t frame) {
  if (!Watching()) return;
  asked_ = std::clamp<uint32_t>(frame, 1, replay_.LastFrame());
}

uint32_t ReplayWatch::From() const {
  // A second Right before the first has started thus adds up: from 100 to 464, then 828.
  if (asked_) return *asked_;
  if (fast_.Active()) return fast_.Target();
  return shown_;
}

void ReplayWatch::RunAgainTo(uint32_t frame) {
  replay_.Rewind();
  fast_.Begin(frame);
}

std::optional<uint32_t> ReplayWatch::StartSeek(uint32_t frame) {
  if (!asked_) return std::nullopt;
  const uint32_t target = *asked_;
  asked_.reset();
  if (target >= frame) {  // ahead: on from here
    if (fast_.Active())
      fast_.SetTarget(target);
    else
      fast_.Begin(target);
    return std::nullopt;
  }
  // With frame 101 about to start, target 100 is already on screen, unless a fast run left it
  // unshown.
  if (!fast_.Active() && target + 1 == frame) return std::nullopt;  // the frame shown
  fast_.End();
  return target;
}

ReplayWatch::Input ReplayWatch::StartFrame(PC& pc, uint32_t frame) {
  Input in;
  if (Watching() && replay_.Holds(frame)) {
    in.Players = false;
    in.Keys = replay_.Play(pc, frame);
  } else if (Watching()) {
    // Watching turns false here, so HandOver is reported once.
    handedOver_ = true;
    in.HandOver = true;
  }
  if (escAsked_) {
    escAsked_ = false;
    const KeyStroke esc = EscStroke;
    in.Esc = pc.Keyboard().Push(esc);
    if (in.Esc) in.Keys.push_back(esc);
  }
  return in;
}

ReplayWatch::End ReplayWatch::EndFrame(uint32_t frame) {
  End e;
  if (fast_.Active() && frame >= fast_.Target()) {
    e.FastEnded = true;
    fast_.End();
  }
  e.RecordingEnded = Watching() && frame == replay_.LastFrame();
  return e;
}
