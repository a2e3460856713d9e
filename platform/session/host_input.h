// Host input on its way to the emulated devices.
//
// Host events arrive at any time; the devices see them only between frames,
// so that one frame sees one consistent input state. The queue keeps the
// events in order and hands them over at the start of each frame.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/pc/pc.h"

// Relative host motion in the mouse driver's units, at the scale the picture
// is shown: one host pixel moves the cursor by what one host pixel of the
// picture covers. Horizontally the driver counts two units per game pixel.
// Fractions are kept, so slow motion moves the cursor too.
class MouseMotion {
 public:
  struct Step {
    int Dx = 0;
    int Dy = 0;
  };
  // shownW x shownH: the size of the shown picture in host pixels.
  Step Move(int hostDx, int hostDy, int shownW, int shownH);
  void Reset() { restX_ = restY_ = 0; }

 private:
  // What is left over, in 1 / shownW driver units across and 1 / shownH down.
  int64_t restX_ = 0;
  int64_t restY_ = 0;
};

class InputQueue {
 public:
  void Motion(int driverDx, int driverDy);
  // The host's pointer over the picture: the cursor goes to that spot, in the
  // driver's units (held inside the driver's limits when it reaches the devices).
  void Place(int driverX, int driverY);
  // The host's buttons (driver bits) or Shift/Ctrl/Alt flag bits as they are now.
  void Buttons(uint16_t held);
  void Flags(uint8_t held);
  void Key(KeyStroke k);

  // Hands the waiting input to the devices, in the order it came, up to the
  // first change of a button or modifier that has already changed in this
  // frame: that change and everything after it wait for the next frame, so
  // a click or a tap shorter than a frame still reaches the game; and up to
  // a change of Shift, Ctrl or Alt after a key, so that the game, which takes
  // one key a frame, reads that key with the modifiers it was typed with
  // ("1", then Shift+"2"). Returns the
  // keys that the keyboard buffer took; a full buffer drops the rest, as the
  // BIOS does.
  std::vector<KeyStroke> ApplyTo(PC& pc);

  bool Empty() const { return events_.empty(); }

 private:
  enum class Kind : uint8_t { Motion, Place, Buttons, Flags, Key };
  struct Event {
    Kind What;
    int Dx = 0;
    int Dy = 0;
    uint16_t Held = 0;
    KeyStroke Stroke;
  };
  std::deque<Event> events_;
  uint16_t lastButtons_ = 0;  // the states last queued, so repeats add nothing
  uint8_t lastFlags_ = 0;
};

// The Shift, Ctrl and Alt bits of the flag byte that the host drives.
constexpr uint8_t HostFlagBits = KeyFlagRightShift | KeyFlagLeftShift | KeyFlagCtrl | KeyFlagAlt;
