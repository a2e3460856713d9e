// The emulated PC that the game runs on.
//
// The game reaches the machine only through this class: the video BIOS and the
// display memory, the VGA colour table behind its ports, the BIOS keyboard
// buffer and flag byte, the mouse driver on interrupt 33h, the timer interrupt
// vector, the speaker port and the time of day. The emulation of these devices
// is written once, here; a Backend (headless, desktop) only connects them to a
// host: it presents the display memory, feeds host input between frames,
// delivers timer ticks and keeps the clock.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

// The screen of mode 13h: 320 x 200 pixels.
constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
using Page = std::array<uint8_t, ScreenWidth * ScreenHeight>;  // one palette index per pixel
using ColourTable = std::array<uint8_t, 768>;  // 256 x (red, green, blue), 6 bits each

constexpr uint8_t VideoModeText = 0x03;
constexpr uint8_t VideoModeGraphics = 0x13;

// Bits of the BIOS keyboard flag byte at 0040:0017h.
constexpr uint8_t KeyFlagRightShift = 0x01;
constexpr uint8_t KeyFlagLeftShift = 0x02;
constexpr uint8_t KeyFlagCtrl = 0x04;
constexpr uint8_t KeyFlagAlt = 0x08;
constexpr uint8_t KeyFlagInsert = 0x80;

struct TimeOfDay {
  uint8_t Hour = 0;
  uint8_t Minute = 0;
  uint8_t Second = 0;
  uint8_t Hundredths = 0;
};

// One entry of the BIOS keyboard buffer.
struct KeyStroke {
  uint8_t Char = 0;
  uint8_t Scan = 0;
};

// The stroke of the Esc key: character 1Bh, scan code 01h.
constexpr KeyStroke EscStroke{0x1B, 0x01};

// The BIOS keyboard buffer: a ring of 16 words that holds at most 15 keys.
class KeyboardBuffer {
 public:
  static constexpr int Capacity = 15;
  bool Push(KeyStroke k);  // false (the key is dropped) when full
  bool Empty() const { return head_ == tail_; }
  int Count() const { return (tail_ - head_ + 16) % 16; }
  KeyStroke Peek() const { return ring_[head_]; }
  KeyStroke Pop();
  void Clear() { head_ = tail_ = 0; }

 private:
  std::array<KeyStroke, 16> ring_{};
  int head_ = 0;
  int tail_ = 0;
};

// The state of the mouse driver. Its horizontal coordinate runs over twice the
// screen width in mode 13h: screen column c is driver coordinate 2c.
struct MouseDriver {
  bool Installed = true;
  int16_t X = 320;
  int16_t Y = 100;
  int16_t MinX = 0;
  int16_t MaxX = 639;
  int16_t MinY = 0;
  int16_t MaxY = 199;
  uint16_t Buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle

  void Reset();
  void SetPosition(int x, int y);  // held inside the limits
  void SetLimitsX(int a, int b);
  void SetLimitsY(int a, int b);
  void MoveBy(int dx, int dy);  // host motion in driver units, held inside the limits
};

// What a game module installs on an interrupt vector.
struct InterruptHandler {
  void (*Fn)(void* context) = nullptr;
  void* Context = nullptr;
  bool operator==(const InterruptHandler&) const = default;
};

class PC;

// The host side of the machine.
class Backend {
 public:
  virtual ~Backend() = default;
  // The video mode was set (open or close a window).
  virtual void VideoModeChanged(PC& pc, uint8_t mode) = 0;
  // The display memory was filled by a page copy: show it.
  virtual void Present(PC& pc) = 0;
  // A new frame begins: host input reaches the emulated devices now.
  virtual void FrameStart(PC& pc, uint32_t frame) = 0;
  // The frame has ended.
  virtual void FrameEnd(PC& pc, uint32_t frame) = 0;
  // Return once at least one timer tick has been delivered through
  // PC::DeliverTick since the call began. Never spins.
  virtual void WaitForTick(PC& pc) = 0;
  // A monotonic clock in nanoseconds, for measuring waits.
  virtual uint64_t Nanoseconds() = 0;
  // The time of day as DOS reports it.
  virtual TimeOfDay Clock() = 0;
};

class PC {
 public:
  explicit PC(Backend& backend) : backend_(&backend) {}
  PC(const PC&) = delete;
  PC& operator=(const PC&) = delete;

  // Video BIOS, interrupt 10h function 00h. Mode 13h clears the display
  // memory and resets the colour table to the BIOS defaults.
  void SetVideoMode(uint8_t mode);
  uint8_t VideoMode() const { return videoMode_; }
  Page& DisplayMemory() { return vram_; }
  const Page& DisplayMemory() const { return vram_; }
  // The display memory has been written by a page copy.
  void DisplayWritten() { backend_->Present(*this); }

  // Port I/O: the VGA colour table (3C8h, 3C9h), the interrupt controller
  // (20h) and the speaker (61h).
  void Out(uint16_t port, uint8_t value);
  uint8_t In(uint16_t port);
  const ColourTable& Colours() const { return dac_; }

  // BIOS keyboard service and data area.
  KeyboardBuffer& Keyboard() { return keyboard_; }
  uint8_t& KeyFlags() { return keyFlags_; }
  bool Int16KeyWaiting() const { return !keyboard_.Empty(); }
  KeyStroke Int16ReadKey();  // the buffer must not be empty

  // The mouse driver on interrupt 33h.
  MouseDriver& Mouse() { return mouse_; }
  // The first byte of the interrupt 33h handler: CFh (IRET) when no driver is installed.
  uint8_t MouseVectorByte() const { return mouse_.Installed ? 0xEA : 0xCF; }
  void Int33(uint16_t& ax, uint16_t& bx, uint16_t& cx, uint16_t& dx);

  // Interrupt vectors; the game uses only interrupt 8, the timer.
  InterruptHandler GetVector(uint8_t number);
  void SetVector(uint8_t number, InterruptHandler handler);
  // The timer's IRQ 0: calls the handler on interrupt 8. Backends call it.
  void DeliverTick();
  // Block until the next tick has been delivered.
  void WaitForTick() { backend_->WaitForTick(*this); }
  uint64_t Nanoseconds() { return backend_->Nanoseconds(); }

  // DOS time of day.
  TimeOfDay Clock() { return backend_->Clock(); }
  // When set, the random generator is seeded with this number instead of the time of day.
  std::optional<uint64_t> SeedOverride;

  // Frame boundaries, where host input reaches the devices.
  void FrameStart() { backend_->FrameStart(*this, ++frame_); }
  void FrameEnd() { backend_->FrameEnd(*this, frame_); }
  uint32_t Frame() const { return frame_; }
  // The host asks the game to end as Esc does (window closed, signal).
  bool QuitRequested = false;

  Backend& Host() { return *backend_; }

  // The machine's whole state between two frames, as a value: everything but
  // its host, its lock, the seed and the host's quit request. A keyframe
  // copies it and puts it back (platform/replay/keyframes.h).
  struct State {
    uint8_t VideoMode = VideoModeText;
    Page Vram{};
    ColourTable Dac{};
    uint8_t DacWriteIndex = 0;
    uint8_t DacComponent = 0;
    uint8_t Port61 = 0;
    KeyboardBuffer Keyboard;
    uint8_t KeyFlags = 0;
    MouseDriver Mouse;
    InterruptHandler TimerVector{};
    uint32_t Frame = 0;
  };
  void Save(State& s);
  void Restore(const State& s);

 private:
  Backend* backend_;
  uint8_t videoMode_ = VideoModeText;
  Page vram_{};
  ColourTable dac_{};
  uint8_t dacWriteIndex_ = 0;
  uint8_t dacComponent_ = 0;
  uint8_t port61_ = 0x30;
  KeyboardBuffer keyboard_;
  uint8_t keyFlags_ = 0;
  MouseDriver mouse_;
  std::mutex vectorLock_;
  InterruptHandler timerVector_{};  // the system's own handler: nothing the game sees
  uint32_t frame_ = 0;
};
