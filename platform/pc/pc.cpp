/*
 * Emulates the parts of a PC the game talks to: video mode and palette ports, the keyboard buffer,
 * the mouse driver and the timer vector. Port writes and interrupt calls change plain members,
 * while the backend is told of mode changes. Only the timer vector is guarded by a lock. Save and
 * Restore copy the machine's state out and back.
 */
#include "platform/pc/pc.h"

#include <algorithm>

namespace {

// The first 32 entries of the BIOS's mode-13h colour table: the 16 text-mode
// colours and a ramp of 16 greys. The game loads its own palette at once, so
// the rest stays black.
void LoadBiosColours(ColourTable& dac) {
  static constexpr uint8_t kText[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                           {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                           {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                           {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  static constexpr uint8_t kGreys[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                         28, 32, 36, 40, 45, 50, 56, 63};
  dac.fill(0);
  for (int i = 0; i < 16; ++i) {
    for (int k = 0; k < 3; ++k)
      dac[i * 3 + k] = kText[i][k];
    for (int k = 0; k < 3; ++k)
      dac[(16 + i) * 3 + k] = kGreys[i];
  }
}

// Clamps as int before narrowing, so a large value stops at the limit instead of wrapping round.
int16_t Hold(int v, int lo, int hi) {
  return static_cast<int16_t>(std::clamp(v, lo, hi));
}

}  // namespace

bool KeyboardBuffer::Push(KeyStroke k) {
  // A full buffer refuses the new key and keeps the older ones.
  if (Count() == Capacity) return false;
  ring_[tail_] = k;
  tail_ = (tail_ + 1) % 16;
  return true;
}

KeyStroke KeyboardBuffer::Pop() {
  KeyStroke k = ring_[head_];
  // On an empty buffer head_ stays put, as moving it past tail_ would make old slots look like
  // waiting keys; the returned stroke is then just what the slot holds.
  if (!Empty()) head_ = (head_ + 1) % 16;
  return k;
}

void MouseDriver::Reset() {
  MinX = 0;
  MaxX = 639;
  MinY = 0;
  MaxY = 199;
  X = 320;
  Y = 100;
  Buttons = 0;
}

void MouseDriver::SetPosition(int x, int y) {
  X = Hold(x, MinX, MaxX);
  Y = Hold(y, MinY, MaxY);
}

void MouseDriver::SetLimitsX(int a, int b) {
  MinX = static_cast<int16_t>(std::min(a, b));
  MaxX = static_cast<int16_t>(std::max(a, b));
  // Pulls the pointer inside the new range at once. The limits may come in either order.
  SetPosition(X, Y);
}

void MouseDriver::SetLimitsY(int a, int b) {
  MinY = static_cast<int16_t>(std::min(a, b));
  MaxY = static_cast<int16_t>(std::max(a, b));
  SetPosition(X, Y);
}

void MouseDriver::MoveBy(int dx, int dy) {
  SetPosition(X + dx, Y + dy);
}

void PC::SetVideoMode(uint8_t mode) {
  videoMode_ = mode;
  if (mode == VideoModeGraphics) {
    vram_.fill(0);
    LoadBiosColours(dac_);
  }
  // Told last, so the backend finds the new mode and the cleared screen already in place.
  backend_->VideoModeChanged(*this, mode);
}

void PC::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C8:
      dacWriteIndex_ = value;
      dacComponent_ = 0;
      break;
    case 0x3C9:
      // Three writes, red, green and blue, fill one entry: with index 5 the second write lands at
      // 5 * 3 + 1 = 16.
      dac_[dacWriteIndex_ * 3 + dacComponent_] = value & 0x3F;
      if (++dacComponent_ == 3) {
        dacComponent_ = 0;
        // The cast wraps entry 255 to 0, which keeps a long run of writes inside the table.
        dacWriteIndex_ = static_cast<uint8_t>(dacWriteIndex_ + 1);
      }
      break;
    case 0x61:
      port61_ = value;
      break;
    default:  // 20h, the end of interrupt, needs nothing here
      break;
  }
}

uint8_t PC::In(uint16_t port) {
  return port == 0x61 ? port61_ : 0xFF;
}

KeyStroke PC::Int16ReadKey() {
  return keyboard_.Pop();
}

void PC::Int33(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx) {
  // Without a mouse the registers stay as they were, so a reset leaves AX at 0 instead of FFFFh.
  if (!mouse_.Installed) return;
  switch (ax) {
    case 0:  // reset: AX = FFFFh installed, BX = number of buttons
      mouse_.Reset();
      ax = 0xFFFF;
      bx = 3;
      break;
    case 2:  // hide the driver's cursor: the game draws its own
      break;
    case 3:  // position and buttons
      bx = mouse_.Buttons;
      cx = static_cast<uint16_t>(mouse_.X);
      dx = static_cast<uint16_t>(mouse_.Y);
      break;
    case 4:
      // The registers are unsigned; the cast restores negative coordinates, so FFFFh is -1 and is
      // clamped to the lower limit.
      mouse_.SetPosition(static_cast<int16_t>(cx), static_cast<int16_t>(dx));
      break;
    case 7:
      mouse_.SetLimitsX(static_cast<int16_t>(cx), static_cast<int16_t>(dx));
      break;
    case 8:
      mouse_.SetLimitsY(static_cast<int16_t>(cx), static_cast<int16_t>(dx));
      break;
    default:
      break;
  }
}

InterruptHandler PC::GetVector(uint8_t number) {
  std::lock_guard<std::mutex> lock(vectorLock_);
  // Only vector 8, the timer, is kept: others read as an empty handler and setting them does
  // nothing.
  return number == 8 ? timerVector_ : InterruptHandler{};
}

void PC::SetVector(uint8_t number, InterruptHandler handler) {
  std::lock_guard<std::mutex> lock(vectorLock_);
  if (number == 8) timerVector_ = handler;
}

void PC::DeliverTick() {
  InterruptHandler h;
  {
    std::lock_guard<std::mutex> lock(vectorLock_);
    // The handler is copied under the lock and called after its release, because it may itself
    // call GetVector or SetVector and std::mutex cannot be locked twice by one thread.
    h = timerVector_;
  }
  if (h.Fn) h.Fn(h.Context);
}

void PC::Save(State& s) {
  s.VideoMode = videoMode_;
  s.Vram = vram_;
  s.Dac = dac_;
  s.DacWriteIndex = dacWriteIndex_;
  s.DacComponent = dacComponent_;
  s.Port61 = port61_;
  s.Keyboard = keyboard_;
  s.KeyFlags = keyFlags_;
  s.Mouse = mouse_;
  // Goes through GetVector for its lock; the other members are copied without one.
  s.TimerVector = GetVector(8);
  s.Frame = frame_;
}

void PC::Restore(const State& s) {
  videoMode_ = s.VideoMode;
  vram_ = s.Vram;
  dac_ = s.Dac;
  dacWriteIndex_ = s.DacWriteIndex;
  dacComponent_ = s.DacComponent;
  port61_ = s.Port61;
  keyboard_ = s.Keyboard;
  keyFlags_ = s.KeyFlags;
  mouse_ = s.Mouse;
  SetVector(8, s.TimerVector);
  frame_ = s.Frame;
}
