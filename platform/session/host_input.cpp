/*
 * Scales host mouse motion to driver units and queues input until a frame takes it. Motion and
 * Place fold into the newest event where they can, while Buttons and Flags compare with the state
 * last queued. ApplyTo empties the queue from the front and leaves there whatever has to wait for
 * a later frame.
 */
#include "platform/session/host_input.h"

// shownW and shownH must not be 0. At a width of 960, one host pixel adds 640, which gives step 0
// and rest 640; the next makes 1280, which gives step 1 and rest 320.
MouseMotion::Step MouseMotion::Move(int hostDx, int hostDy, int shownW, int shownH) {
  // The picture's 320 columns are 640 driver units across shownW host pixels,
  // its 200 rows 200 units across shownH.
  restX_ += int64_t{hostDx} * 640;
  restY_ += int64_t{hostDy} * 200;
  Step s;
  s.Dx = static_cast<int>(restX_ / shownW);
  s.Dy = static_cast<int>(restY_ / shownH);
  restX_ -= int64_t{s.Dx} * shownW;
  restY_ -= int64_t{s.Dy} * shownH;
  return s;
}

void InputQueue::Motion(int driverDx, int driverDy) {
  if (driverDx == 0 && driverDy == 0) return;
  // Only the newest event is merged into, so motion never moves across a click or key queued in
  // between.
  if (!events_.empty() && events_.back().What == Kind::Motion) {
    events_.back().Dx += driverDx;
    events_.back().Dy += driverDy;
    return;
  }
  events_.push_back(Event{Kind::Motion, driverDx, driverDy, 0, {}});
}

void InputQueue::Place(int driverX, int driverY) {
  if (!events_.empty() &&
      (events_.back().What == Kind::Place || events_.back().What == Kind::Motion))
    events_.pop_back();  // where the pointer was before counts no more
  events_.push_back(Event{Kind::Place, driverX, driverY, 0, {}});
}

void InputQueue::Buttons(uint16_t held) {
  if (held == lastButtons_) return;
  lastButtons_ = held;
  events_.push_back(Event{Kind::Buttons, 0, 0, held, {}});
}

void InputQueue::Flags(uint8_t held) {
  held &= HostFlagBits;
  if (held == lastFlags_) return;
  lastFlags_ = held;
  events_.push_back(Event{Kind::Flags, 0, 0, held, {}});
}

void InputQueue::Key(KeyStroke k) {
  events_.push_back(Event{Kind::Key, 0, 0, 0, k});
}

std::vector<KeyStroke> InputQueue::ApplyTo(PC& pc) {
  std::vector<KeyStroke> taken;
  uint16_t buttonsChanged = 0;
  uint8_t flagsChanged = 0;
  while (!events_.empty()) {
    const Event& e = events_.front();
    if (e.What == Kind::Buttons) {
      auto change = static_cast<uint16_t>(pc.Mouse().Buttons ^ e.Held);
      // For press, release, press of one button, this frame takes the press and stops at the
      // release, which stays at the front. The next frame takes the release and stops at the
      // second press.
      if ((change & buttonsChanged) != 0) break;
      buttonsChanged |= change;
      pc.Mouse().Buttons = e.Held;
    } else if (e.What == Kind::Flags) {
      auto change = static_cast<uint8_t>((pc.KeyFlags() ^ e.Held) & HostFlagBits);
      if ((change & flagsChanged) != 0 || (change != 0 && !taken.empty())) break;
      flagsChanged |= change;
      // Only the host's bits are replaced; the other bits of the flag byte keep their values.
      pc.KeyFlags() = static_cast<uint8_t>((pc.KeyFlags() & ~HostFlagBits) | e.Held);
    } else if (e.What == Kind::Motion) {
      pc.Mouse().MoveBy(e.Dx, e.Dy);
    } else if (e.What == Kind::Place) {
      pc.Mouse().SetPosition(e.Dx, e.Dy);
    } else if (pc.Keyboard().Push(e.Stroke)) {
      taken.push_back(e.Stroke);
    }
    events_.pop_front();
  }
  return taken;
}
