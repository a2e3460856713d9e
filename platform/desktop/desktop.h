// The desktop backend: a host session (platform/session/host_session.h) in
// an SDL2 window, with the host's mouse, keyboard and clock.
//
// The window turns SDL's events into the session's inputs and shows what
// the session gives it: the picture, scaled to the window, with the host's
// pictures over it; the title; the mouse captured or let go; fullscreen.
// Its loop calls the session in when it asks to be woken and sleeps in
// SDL's event wait until then, so that the window always answers and
// nothing spins. Mode 13h opens the window, text mode closes it.
// Screenshots and GIFs go to the player's directory; an existing file is
// never replaced.
//
// SDL's video subsystem must be initialised before the window is made.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "platform/desktop/desktop_audio.h"
#include "platform/desktop/scaler.h"
#include "platform/desktop/settings.h"
#include "platform/files/gif_writer.h"
#include "platform/session/host_picture.h"
#include "platform/session/host_session.h"
#include "platform/session/host_view.h"
#include "platform/session/layout.h"

// The host's monotonic clock, in nanoseconds.
uint64_t SteadyNs();

class DesktopWindow : public HostView {
 public:
  DesktopWindow(const DesktopSettings& settings, std::filesystem::path playerDir);
  ~DesktopWindow() override;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Runs the session until the program has ended.
  void Run(HostSession& session);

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
  void PlaySound(const int16_t* pairs, size_t count) override { audio_.Play(pairs, count); }
  void SilenceSound() override { audio_.Silence(SteadyNs()); }

 private:
  void OpenWindow();
  void CloseWindow();
  void Draw();
  void HandleEvent(const SDL_Event& e);
  PictureRect ShownInWindow();
  void Release();

  DesktopSettings settings_;
  std::filesystem::path playerDir_;
  HostSession* session_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<WindowScaler> scaler_;  // instead of the renderer, where SDL draws on the CPU
  bool fullscreen_ = false;
  std::unique_ptr<RgbPicture> presented_;  // the last screen, in true colour
  std::string title_;
  bool captured_ = false;
  GifWriter gif_;  // open while a GIF is being recorded
  DesktopAudio audio_{std::cerr};
};
