// Touch on the picture, as the game's mouse: the page's host turns a
// finger's touches into the mouse driver's cursor places and button presses;
// the game sees a mouse and nothing else.
//
//  - a tap places the cursor there and clicks the left button;
//  - a drag from a point holds the left button from that point: the box
//    (the press comes at the first move, the cursor follows from the next);
//  - a long press, or a second finger while the first rests, is a right
//    click where the first finger lies: the order;
//  - a touch at a screen edge puts the cursor on that edge while it is held,
//    so that the view scrolls, and clicks nothing; let go, the cursor steps
//    just inside the edge and the view stands.
//
// Places are the mouse driver's spots (two units a screen column, one a row),
// times the host's milliseconds. The host calls Tick while LongPressDue says a
// long press may still come.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/session/layout.h"

struct TouchAction {
  enum class Kind : uint8_t { Place, Down, Up };
  Kind What = Kind::Place;
  DriverSpot At;     // Place
  uint16_t Bit = 0;  // Down, Up: the driver's button bit (1 left, 2 right)
  bool operator==(const TouchAction&) const = default;
};

class TouchPad {
 public:
  static constexpr double LongPressMs = 500;
  static constexpr int DragPixels = 4;  // screen pixels a finger moves before it drags
  static constexpr int EdgePixels = 4;  // the band along each screen edge that scrolls

  std::vector<TouchAction> Start(int id, DriverSpot at, double ms);
  std::vector<TouchAction> Move(int id, DriverSpot at, double ms);
  std::vector<TouchAction> End(int id, double ms);
  // The browser took the touches away (a system gesture): a held button is let go.
  std::vector<TouchAction> Cancel();
  std::vector<TouchAction> Tick(double ms);
  // When Tick is due for a long press; none: no touch waits for one.
  std::optional<double> LongPressDue() const;

 private:
  enum class State : uint8_t { Idle, Pending, Dragging, Clicked, Scrolling };
  State state_ = State::Idle;
  int finger_ = -1;   // the touch that drives the cursor
  int fingers_ = 0;   // touches down
  DriverSpot start_;  // where it came down
  DriverSpot last_;   // where it was last
  double startMs_ = 0;
};

// The spot a touch at an edge band holds the cursor at (on the edge), and
// none elsewhere.
std::optional<DriverSpot> EdgeSpot(DriverSpot at);
