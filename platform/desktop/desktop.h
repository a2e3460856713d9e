// The desktop backend: the PC in an SDL2 window, with the host's mouse,
// keyboard and clock.
//
// Mode 13h opens the window, text mode closes it. Host input is queued as it
// arrives and reaches the devices at the start of each frame. The timer ticks
// on its own thread; waiting for a tick sleeps in SDL's event wait and keeps
// the window answering. The host keys F11 (fullscreen), F12 (screenshot) and
// Ctrl+F10 (release the mouse) never reach the game.
//
// SDL's video subsystem must be initialised before the backend is made.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/desktop/recorder.h"
#include "platform/desktop/settings.h"
#include "platform/desktop/tick_timer.h"
#include "platform/host_input.h"
#include "platform/layout.h"
#include "platform/pc.h"

class DesktopBackend : public Backend {
 public:
  explicit DesktopBackend(const DesktopSettings& settings);
  ~DesktopBackend() override;
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  // The timer delivers ticks to pc from StartTimer until StopTimer, which
  // must come before pc goes away.
  void StartTimer(PC& pc);
  void StopTimer();
  // Each frame's input goes to the recorder as well (null: none).
  void SetRecorder(Recorder* recorder) { recorder_ = recorder; }

  void VideoModeChanged(PC& pc, uint8_t mode) override;
  void Present(PC& pc) override;
  void FrameStart(PC& pc, uint32_t frame) override;
  void FrameEnd(PC& pc, uint32_t frame) override;
  void WaitForTick(PC& pc) override;
  uint64_t Nanoseconds() override;
  TimeOfDay Clock() override;

 private:
  void OpenWindow();
  void CloseWindow();
  void Draw();
  void HandleEvent(PC& pc, const SDL_Event& e);
  void HandleKeyDown(PC& pc, const SDL_KeyboardEvent& k);
  void HandleButton(const SDL_MouseButtonEvent& b, bool down);
  void HandleMotion(const SDL_MouseMotionEvent& m);
  void Capture();
  void Release();
  void ToggleFullscreen();
  void Screenshot(PC& pc);

  DesktopSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool fullscreen_ = false;
  PictureRect picture_;  // where the picture is shown, in output pixels

  // Input.
  InputQueue queue_;
  MouseMotion motion_;
  bool captured_ = false;
  uint16_t hostButtons_ = 0;       // driver bits of the buttons held for the game
  uint16_t swallowedButtons_ = 0;  // buttons whose press captured the mouse
  uint8_t heldModifiers_ = 0;      // ModifierKeyBit of each modifier key held
  uint8_t textScan_ = 0;           // scan code for the text input that follows; 0: none

  // Timer.
  TickTimer timer_;
  std::atomic<uint64_t> ticks_{0};
  uint32_t tickEvent_ = 0;

  Recorder* recorder_ = nullptr;
  uint32_t presentedFrame_ = 0;
  int nextScreenshot_ = 1;
};
