// The desktop backend: the PC in an SDL2 window, with the host's mouse,
// keyboard and clock.
//
// Mode 13h opens the window, text mode closes it. Host input is queued as it
// arrives and reaches the devices at the start of each frame. The timer ticks
// on its own thread; waiting for a tick sleeps in SDL's event wait and keeps
// the window answering. The host keys F1 (help card), F6 (one frame while
// paused), F7 and F8 (the PC slower and faster), F9 and Pause (pause), F11
// (fullscreen), F12 (screenshot), Shift+F12 (start or stop an animated GIF)
// and Ctrl+F10 (release the mouse) never reach the game.
//
// The mouse is the game's from the start: captured when the window first
// gets the focus, and while it is not, the host pointer over the picture puts
// the game's cursor at the same spot. While paused the PC stands still (no
// ticks, no frames, no input) and the window presents only when it must.
//
// In a replay the game's input comes from the recording alone up to its last
// recorded frame, where the replay pauses; the player's own input counts
// from then on. Until then the player's keys and mouse do not reach the
// game, except Esc, which ends the replay as it ends the game; the arrows,
// Page Up and Down, Home and End seek (see platform/rerun.h), and the other
// host keys work throughout.
//
// SDL's video subsystem must be initialised before the backend is made.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/desktop/recorder.h"
#include "platform/desktop/scaler.h"
#include "platform/desktop/settings.h"
#include "platform/desktop/tick_timer.h"
#include "platform/gif_writer.h"
#include "platform/host_input.h"
#include "platform/host_picture.h"
#include "platform/layout.h"
#include "platform/pause.h"
#include "platform/pc.h"
#include "platform/replay.h"
#include "platform/rerun.h"
#include "platform/script.h"
#include "platform/title.h"
#include "shell/game.h"

class DesktopBackend : public Backend {
 public:
  explicit DesktopBackend(const DesktopSettings& settings);
  ~DesktopBackend() override;
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  // The timer delivers ticks from StartTimer until StopTimer, to the PC
  // attached.
  void StartTimer();
  void StopTimer();
  // The PC and game of a run (see Reruns): the ticks go to the PC, the
  // title counts the game's fleets. again: a run of a seek back, whose
  // frames run at headless speed up to that one. The PC attached before
  // must still be there; StopTimer must come before the last one goes.
  void Attach(PC& pc, const Game& game, std::optional<uint32_t> again);
  // Each frame's input goes to the recorder as well (null: none).
  void SetRecorder(Recorder* recorder) { recorder_ = recorder; }
  // The recording closes with the number of frames that ran.
  void FinishRecording();
  // Plays a recording's input into the game before the player's.
  void SetReplay(Script script) { watch_ = ReplayWatch(std::move(script)); }
  // Where screenshots go: the player's directory.
  void SetPlayerDirectory(std::filesystem::path dir) { playerDir_ = std::move(dir); }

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
  void Compose();
  void Draw();
  void HandleEvent(PC& pc, const SDL_Event& e);
  void HandleKeyDown(PC& pc, const SDL_KeyboardEvent& k);
  void HandleButton(const SDL_MouseButtonEvent& b, bool down);
  void HandleMotion(const SDL_MouseMotionEvent& m);
  PictureRect ShownInWindow();
  void Capture();
  void Release();
  void ReleaseToGamesCursor(PC& pc);
  // Takes a host event into the pause state and follows its changes.
  bool Pausing(HostEvent e);
  void UpdateHold();
  // now: at once, even while a replay runs on.
  void UpdateTitle(bool recount, bool now = false);
  void EndFastFrames(uint64_t pcNs);
  void HandOver();
  void RecordReplayed();
  void ToggleFullscreen();
  void Screenshot(PC& pc);
  void ToggleGif();
  void StopGif();

  DesktopSettings settings_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<WindowScaler> scaler_;  // instead of the renderer, where SDL draws on the CPU
  bool fullscreen_ = false;
  PictureRect picture_;                    // where the picture is shown, in output pixels
  std::unique_ptr<RgbPicture> presented_;  // the last screen, in true colour
  std::unique_ptr<RgbPicture> composed_;   // with the host's pictures over it

  // Pause.
  PauseState pause_;
  bool frozen_ = false;     // Frozen(pause_) as the timer and the clock follow it
  bool stepAsked_ = false;  // F6 while paused
  bool stepping_ = false;   // in F6's frame

  // The title.
  const CraftTable* crafts_ = nullptr;
  TitleKeeper title_;
  std::string titleShown_;  // as the window shows it
  uint64_t titledAt_ = 0;

  // Input.
  InputQueue queue_;
  MouseMotion motion_;
  bool captured_ = false;
  uint16_t hostButtons_ = 0;       // driver bits of the buttons held for the game
  uint16_t swallowedButtons_ = 0;  // buttons whose press captured the mouse
  uint8_t heldModifiers_ = 0;      // ModifierKeyBit of each modifier key held
  uint8_t textScan_ = 0;           // scan code for the text input that follows; 0: none

  // Timer and the PC's time.
  TickTimer timer_;
  std::mutex tickLock_;
  PC* tickPc_ = nullptr;  // the PC the ticks go to
  std::atomic<uint64_t> ticks_{0};
  uint32_t tickEvent_ = 0;
  uint64_t startHundredths_ = 0;  // the PC's time of day at its start
  uint32_t frame_ = 0;            // the frame begun last

  ReplayWatch watch_;

  Recorder* recorder_ = nullptr;
  bool replayRecorded_ = false;
  std::filesystem::path playerDir_;
  uint32_t presentedFrame_ = 0;
  int nextScreenshot_ = 1;
  GifWriter gif_;  // open while a GIF is being recorded
  int nextGif_ = 1;
};
