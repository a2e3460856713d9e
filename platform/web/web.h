// The web backend: a host session (platform/session/host_session.h) in a
// browser page, drawn into a canvas, with the browser's mouse, keyboard and
// clock.
//
// The page turns the browser's events into the session's inputs and shows
// what the session gives it: the picture in the canvas with the host's
// pictures over it, the page's title, the pointer locked to the canvas or
// let go, fullscreen. The browser drives the loop: it calls Advance once per
// display frame, and nothing here ever blocks the page. While the session
// has nothing to do (paused) the page's main loop stands, so that the page
// takes no time at all; the browser's events still come and wake it.
//
// The host keys are the desktop game's, where the browser lets a page have
// them; F12 gives the screen as a PNG download, and Shift+F12 as well (the
// page makes no GIFs). The pointer is locked at a click, not at the focus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/session/host_picture.h"
#include "platform/session/host_session.h"
#include "platform/session/host_view.h"
#include "platform/session/layout.h"
#include "platform/web/touch.h"

// Shows a picture in the canvas (a CSS selector, "#screen").
void ShowPicture(const char* canvas, const RgbPicture& picture);
// Shows a screen in the canvas through a colour table.
void DrawScreen(const char* canvas, const Page& screen, const ColourTable& colours);

// Sizes the canvas to the largest whole-number scale in the 4:3 shape that
// its surroundings hold (fill, or where not even the smallest fits: the
// largest 4:3 picture that fits); returns that size in device pixels, and the
// device pixels of a CSS pixel in ratio.
PictureRect FitCanvas(const char* canvas, double& ratio);
// The player's choice of scale: whole-number scales, or filling the space.
void SetFillsSpace(bool fill);

// The page's monotonic clock, in nanoseconds.
uint64_t PageNs();

class WebPage : public HostView {
 public:
  // canvas: the CSS selector of the page's canvas ("#screen").
  explicit WebPage(const char* canvas);
  ~WebPage() override;
  WebPage(const WebPage&) = delete;
  WebPage& operator=(const WebPage&) = delete;

  // The session the page's events go to (null: none).
  void Attach(HostSession* session);
  // The page's frame callback, the page's main loop (set before): the
  // session's due frames. False once the program has ended.
  bool Advance();

  bool OpenPicture(bool graphics) override;
  void Show(const Page& screen, const ColourTable& colours, const RgbPicture* overlaid) override;
  void SetTitle(const std::string& title) override;
  void Capture(bool on) override;
  void ReleaseAt(int driverX, int driverY) override;
  void ToggleFullscreen() override;
  FileResult SavePng(const std::string& name, const Page& screen,
                     const ColourTable& colours) override;
  FileResult StartGif(const std::string& name) override;
  void AddGifFrame(const Page& screen, const ColourTable& colours) override;
  void StopGif() override;
  // The page's sound (kestrom.html's AudioWorklet), and the player's choice
  // of sound on or off remembered in the page's storage.
  void PlaySound(const int16_t* pairs, size_t count) override;
  void SilenceSound() override;
  // Whether the player left the sound on (on the first visit: yes).
  static bool SoundRemembered();
  void RememberSound(bool on);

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
  // Touches on the canvas (TouchPad's kinds), at CSS pixels of the canvas, at
  // the page's clock in milliseconds; a tick while a long press may come.
  enum class TouchKind { Start, Move, End, Cancel };
  void Touch(TouchKind kind, int id, double x, double y, double ms);
  void TouchTick(double ms);
  // A button of the page's own that stands for a key (a browser key code and
  // what it types, with Shift or not) or a mouse button (driver bit),
  // pressed or let go.
  void PadKey(const char* code, const char* key, bool shift, bool down);
  void PadButton(uint16_t bit, bool down);

 private:
  void Wake();
  void Apply(const std::vector<TouchAction>& actions);
  void SendSound();

  const char* canvas_;
  HostSession* session_ = nullptr;
  bool loopPaused_ = false;                     // the page's main loop stands until an event
  double ratio_ = 1;                            // device pixels a CSS pixel
  PictureRect shown_ = ScaledPicture(1, true);  // the canvas's size, in device pixels
  TouchPad touch_;
  std::vector<int16_t> sound_;  // the frames' samples of this call of Advance
  bool audible_ = false;        // one of them is not 0
};
