/*
 * Runs one small state machine that turns finger events into lists of cursor places and button
 * presses, which the caller must apply in order. The first finger down drives it, and its state
 * decides what later moves, lifts and ticks yield. Once a gesture has spent its click or ended,
 * the state stays Clicked, so remaining fingers do nothing until the last one lifts.
 */
#include "platform/web/touch.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kLastX = 639;  // the driver's last spot across and down
constexpr int kLastY = 199;

TouchAction Place(DriverSpot at) {
  return {TouchAction::Kind::Place, at, 0};
}

std::vector<TouchAction> Click(DriverSpot at, uint16_t bit) {
  return {Place(at), {TouchAction::Kind::Down, {}, bit}, {TouchAction::Kind::Up, {}, bit}};
}

// A finger moved far enough from where it came down to be a drag.
bool Dragged(DriverSpot from, DriverSpot to) {
  // X counts two units a column, so it is halved: 7 units give 3 and still rest, 8 give 4 and
  // drag.
  return std::abs(to.X - from.X) / 2 >= TouchPad::DragPixels ||
         std::abs(to.Y - from.Y) >= TouchPad::DragPixels;
}

// The cursor just inside the edges, where the view stands.
DriverSpot Inside(DriverSpot at) {
  return {std::clamp(at.X, 2, kLastX - 2), std::clamp(at.Y, 1, kLastY - 1)};
}

}  // namespace

std::optional<DriverSpot> EdgeSpot(DriverSpot at) {
  const int column = at.X / 2;
  const int edge = TouchPad::EdgePixels;
  // Columns 0 to 3 and 316 to 319 are bands; in a corner both axes snap, so (5, 198) becomes (0,
  // 199).
  const bool left = column < edge, right = column >= 320 - edge;
  const bool top = at.Y < edge, bottom = at.Y >= 200 - edge;
  if (!left && !right && !top && !bottom) return std::nullopt;
  return DriverSpot{left ? 0 : right ? kLastX : at.X, top ? 0 : bottom ? kLastY : at.Y};
}

std::vector<TouchAction> TouchPad::Start(int id, DriverSpot at, double ms) {
  ++fingers_;
  if (state_ == State::Pending && id != finger_) {  // a second finger: the order
    state_ = State::Clicked;
    return Click(start_, 2);
  }
  if (state_ != State::Idle) return {};
  finger_ = id;
  start_ = last_ = at;
  startMs_ = ms;
  if (std::optional<DriverSpot> edge = EdgeSpot(at)) {
    state_ = State::Scrolling;
    return {Place(*edge)};
  }
  state_ = State::Pending;
  return {Place(at)};
}

std::vector<TouchAction> TouchPad::Move(int id, DriverSpot at, double ms) {
  // A long press that fell due before this move must win, or the move could start a drag instead.
  std::vector<TouchAction> out = Tick(ms);
  if (id != finger_) return out;
  switch (state_) {
    case State::Pending:
      if (!Dragged(start_, at)) break;
      // The press where the finger came down; the box follows it from the next move on,
      // so that the game sees the press at its own place.
      state_ = State::Dragging;
      out.push_back(Place(start_));
      out.push_back({TouchAction::Kind::Down, {}, 1});
      break;
    case State::Dragging:
      out.push_back(Place(at));
      break;
    case State::Scrolling:
      last_ = at;
      // Off the band the cursor follows the finger, still with no button down.
      out.push_back(Place(EdgeSpot(at).value_or(at)));
      break;
    default:
      break;
  }
  return out;
}

std::vector<TouchAction> TouchPad::End(int id, double ms) {
  std::vector<TouchAction> out = Tick(ms);
  // An End that arrives after Cancel has zeroed the count must not take it below zero.
  fingers_ = std::max(0, fingers_ - 1);
  if (id == finger_) {
    if (state_ == State::Pending) {
      std::vector<TouchAction> tap = Click(start_, 1);
      out.insert(out.end(), tap.begin(), tap.end());
    } else if (state_ == State::Dragging) {
      out.push_back({TouchAction::Kind::Up, {}, 1});
    } else if (state_ == State::Scrolling) {
      out.push_back(Place(Inside(last_)));
    }
    finger_ = -1;
    state_ = State::Clicked;
  }
  if (fingers_ == 0) state_ = State::Idle;
  return out;
}

std::vector<TouchAction> TouchPad::Cancel() {
  std::vector<TouchAction> out;
  if (state_ == State::Dragging) out.push_back({TouchAction::Kind::Up, {}, 1});
  state_ = State::Idle;
  finger_ = -1;
  fingers_ = 0;
  return out;
}

std::vector<TouchAction> TouchPad::Tick(double ms) {
  if (state_ != State::Pending || ms - startMs_ < LongPressMs) return {};
  // Leaving Pending makes the right click come once, and the later lift adds no left click.
  state_ = State::Clicked;
  return Click(start_, 2);
}

std::optional<double> TouchPad::LongPressDue() const {
  if (state_ != State::Pending) return std::nullopt;
  return startMs_ + LongPressMs;
}
