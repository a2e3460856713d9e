// The web backend: the PC in a browser page, drawn into a canvas, with the
// browser's mouse, keyboard and clock.
//
// The browser drives the loop: it calls RunDueFrames once per display frame,
// which delivers the timer ticks that have come due and runs at most the
// frames that may pass (FramePacer): nothing here ever blocks the page.
// While the game is paused the backend holds the page's main loop, so that
// the page takes no time at all; the browser's events still come.
// Host input is queued as the browser reports it and reaches the devices at
// the start of each frame. A click locks the pointer to the canvas, so the
// game's cursor reaches the screen edges; while it is not locked, the pointer
// over the canvas places the game's cursor. The host keys are the desktop
// game's, where the browser lets a page have them: F1 the help card, F9 and
// Pause pause (and losing the focus), F11 fullscreen, F12 the screen as a
// PNG download, Ctrl+F10 unlocks the pointer; they never reach the game.
// The page's title shows the battle, as the desktop window's does.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/host_input.h"
#include "platform/host_picture.h"
#include "platform/layout.h"
#include "platform/pause.h"
#include "platform/pc.h"
#include "platform/title.h"
#include "platform/web/frame_pacer.h"

// Shows a picture in the canvas (a CSS selector, "#screen").
void ShowPicture(const char* canvas, const RgbPicture& picture);
// Shows a screen in the canvas through a colour table.
void DrawScreen(const char* canvas, const Page& screen, const ColourTable& colours);

// Sizes the canvas to the largest whole-number scale in the 4:3 shape that
// its surroundings hold; returns that size in device pixels, and the device
// pixels of a CSS pixel in ratio.
PictureRect FitCanvas(const char* canvas, double& ratio);

class WebBackend : public Backend {
 public:
  // canvas: the CSS selector of the page's canvas ("#screen").
  explicit WebBackend(const char* canvas);
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  // Delivers the ticks that are due and runs frames through runFrame while
  // they may pass, at most two; runFrame returns false when the program has
  // ended. Then shows the last screen presented.
  void RunDueFrames(PC& pc, const std::function<bool()>& runFrame);
  // The battle whose fleets the page's title counts; read only, between frames.
  void WatchCrafts(const CraftTable* crafts) { crafts_ = crafts; }

  void VideoModeChanged(PC& pc, uint8_t mode) override;
  void Present(PC& pc) override;
  void FrameStart(PC& pc, uint32_t frame) override;
  void FrameEnd(PC& pc, uint32_t frame) override;
  void WaitForTick(PC& pc) override;
  uint64_t Nanoseconds() override;
  TimeOfDay Clock() override;

  // The browser's events (called from its event handlers).
  bool KeyDown(const char* code, const char* key, bool shift, bool ctrl, bool alt, bool repeat);
  bool KeyUp(const char* code);
  void PointerDown(int button, double x, double y);
  void PointerUp(int button);
  void PointerMove(double x, double y, double dx, double dy);
  void PointerLockChanged(bool locked);
  void PointerLockRefused();
  void FocusGained();
  void FocusLost();
  void Fit();  // the page's size changed: the largest whole scale that fits

  // The screen presented last, as an indexed PNG download.
  void Screenshot();

 private:
  void Draw();
  void Release();
  // Takes a host event into the pause state and follows its changes.
  bool Pausing(HostEvent e);
  void UpdateTitle(bool recount);

  const char* canvas_;
  PC* pc_ = nullptr;  // the machine of the frames being run
  FramePacer pacer_;
  bool dirty_ = false;
  RgbPicture picture_{};                        // the screen with the host's pictures over it
  double ratio_ = 1;                            // device pixels a CSS pixel
  PictureRect shown_ = ScaledPicture(1, true);  // the canvas's size, in device pixels

  // Pause and the title.
  PauseState pause_;
  bool frozen_ = false;  // Frozen(pause_) as the clock follows it
  const CraftTable* crafts_ = nullptr;
  TitleKeeper title_;

  InputQueue queue_;
  MouseMotion motion_;
  bool locked_ = false;
  bool lockRefused_ = false;       // the browser gives no pointer lock: clicks go to the game
  uint16_t hostButtons_ = 0;       // driver bits of the buttons held for the game
  uint16_t swallowedButtons_ = 0;  // buttons whose press locked the pointer
  uint8_t heldModifiers_ = 0;      // ModifierKeyBit of each modifier key held
  int nextScreenshot_ = 1;
};
