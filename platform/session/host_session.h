// One host session: the program's run on the emulated PC, and everything a
// host adds on top of the game, for every backend alike (the window, the
// page, the tests' fake host).
//
// The session steps the program a frame at a time (StepProgram) and is the
// PC's Backend: host input is queued as it arrives and reaches the devices
// at the start of a frame; a frame's screen is kept and handed to the view;
// a wait for a tick never blocks (see SessionClock). The backend gives it
// its host's events and clock, calls Advance when the session asks to be
// woken (WakeAt), and shows what the view is given.
//
// The host keys (F1 help card, F6 one frame while paused, F7 and F8 the PC
// slower and faster, F9 and Pause pause, F11 fullscreen, F12 screenshot,
// Shift+F12 an animated GIF, Ctrl+F10 the pointer let go, F5 the sound) never reach the
// game. The mouse is the game's: a click that captures it, or that closes
// the help card, does nothing else. Losing the focus lets go of the modifier
// keys and the buttons, and pauses (AutoPause).
//
// A replay plays its recording into the game up to its last recorded frame,
// where it pauses; the player's input counts from the frame after it. F9
// while a replay is paused at any frame hands the game over from there (the
// Pause key plays the replay on). F2 in a game being played goes back ten to
// fifteen seconds, to a keyframe, and pauses there; a recording being made
// takes back what it holds after that frame. Until
// then the player's keys and mouse do not reach the game, except Esc, which
// ends the replay as it ends the game; the arrows, Page Up and Down, Home
// and End seek. A seek ahead runs the frames up to its target at headless
// speed; a seek back gives the run up and runs the program again on a new
// PC and game, from the recording's start at headless speed (see
// platform/replay/rerun.h on the files a run again writes). Long seeks are spread
// over several calls of Advance, so the host keeps answering.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/replay/keyframes.h"
#include "platform/replay/recorder.h"
#include "platform/replay/rerun.h"
#include "platform/replay/script.h"
#include "platform/session/host_input.h"
#include "platform/session/host_messages.h"
#include "platform/session/host_view.h"
#include "platform/session/keymap.h"
#include "platform/session/pause.h"
#include "platform/session/session_clock.h"
#include "platform/session/session_sound.h"
#include "platform/session/timeline.h"
#include "platform/session/title.h"
#include "shell/dos.h"
#include "shell/game.h"
#include "shell/program.h"

struct SessionSetup {
  std::optional<uint64_t> Seed;  // the recording's, or to be written down
  bool MouseInstalled = true;
  bool AutoPause = true;
  // The pointer is captured when the window first gets the focus (a page
  // may capture it only at a click).
  bool CaptureAtFirstFocus = true;
  // The host writes animated GIFs; else Shift+F12 takes a screenshot, and
  // the help card says so.
  bool MakesGifs = true;
  // The PC's time of day at each run's start, in hundredths of a second
  // since midnight.
  uint64_t StartHundredths = 12ull * 60 * 60 * 100;
  std::optional<Script> Replay;
  Recorder* Recording = nullptr;  // each frame's input goes here too
  std::ostream* Log = nullptr;    // the host's notes ("no free screenshot name left")
  // A new game stands still under the start card until the first click,
  // which places the game's cursor (start_card.h); never in a replay.
  bool StartAtClick = false;
  // A line for the player over the picture from the start ("Cannot write the
  // recording PATH: REASON"); empty: none.
  std::string StartNote;
  // Sound: on at the start (F5 turns it off and on), and its loudness 0 .. 100.
  bool Sound = true;
  int Volume = 100;
};

// A key press as the session takes it: the key's position and what the
// keyboard table makes of it.
struct KeyPress {
  HostKey Key = HostKey::Unknown;
  KeyAction Action = KeyAction::Nothing;
  std::vector<KeyStroke> Strokes;  // Stroke: for the keyboard buffer
  uint8_t TextScan = 0;            // AwaitText: the scan code of the text that follows
  bool Repeat = false;             // the key is held
};

// The press of the keyboard table's result for a key.
KeyPress PressOf(HostKey key, const KeyResult& r, bool repeat);

class HostSession : public Backend {
 public:
  // dos: the services of the first run; a run again gets its own, with no
  // command-line argument. nowNs: the host's monotonic clock.
  HostSession(HostView& view, const Dos& dos, SessionSetup setup, uint64_t nowNs);
  ~HostSession() override;
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // --- The host's clock ---
  // Delivers the ticks due by nowNs and runs the frames that may pass (at
  // most two, or a share of a seek's frames). False once the program has
  // ended.
  bool Advance(uint64_t nowNs);
  // When Advance is to be called next, on the host's clock; none: only when
  // an event comes.
  std::optional<uint64_t> WakeAt() const;
  bool Ended() const { return run_.Steps.Ended; }
  int ExitCode() const { return run_.Steps.ExitCode; }
  // The services of the run that ended, for explaining a file fault.
  const Dos& Services() const { return run_.OwnDos ? *run_.OwnDos : first_; }
  // The recording closes with the number of frames that ran.
  void FinishRecording();

  // --- The host's events ---
  // True when the session took the key (the host does nothing else with it).
  bool KeyDown(const KeyPress& press);
  void KeyUp(HostKey key);
  // The text of the key press before (AwaitText).
  void Text(std::string_view utf8);
  // A mouse button (driver bit: 1 left, 2 right, 4 middle).
  void ButtonDown(uint16_t bit);
  void ButtonUp(uint16_t bit);
  // The pointer over the picture, not captured: the game's cursor goes there.
  void PointerAt(int driverX, int driverY);
  // Captured motion in host pixels; shownW x shownH: the picture's size in them.
  void PointerMotion(int hostDx, int hostDy, int shownW, int shownH);
  void CaptureChanged(bool captured);
  // The host gives no capture: clicks go to the game.
  void CaptureRefused();
  void FocusGained();
  void FocusLost();
  // The window is closed: the game ends as with Esc.
  void Quit();
  // The picture must be shown again (exposed, resized).
  void Redraw() { ShowScreen(); }
  // F12, or the host's own button: the screen shown as kestrom-NNNN.png.
  void Screenshot();

  // --- What the host shows ---
  const PauseState& Pause() const { return pause_; }
  bool Frozen() const { return ::Frozen(pause_) || awaitingStart_; }
  // The start card shows: no frame has run yet.
  bool AwaitingStart() const { return awaitingStart_; }
  PcSpeed Speed() const { return clock_.Speed(); }
  const std::string& Title() const { return titleShown_; }
  bool SoundOn() const { return sound_.On(); }
  bool Captured() const { return captured_; }
  const ReplayWatch& Watch() const { return watch_; }
  uint32_t ShownFrame() const { return shownFrame_; }
  // The display memory of the frame shown, as kestrom-headless --dump writes it.
  const Page& Screen() const { return screen_; }
  // The host's message line shown now (host_messages.h); empty when none.
  std::string Message() const { return messages_.Line(clock_.Real()); }
  const HostMessages& Messages() const { return messages_; }
  // A seek runs: the frame shown is not yet the one asked for.
  bool Seeking() const { return watch_.Fast() || watch_.Asked(); }
  // The machine of the run; it changes at a seek back.
  PC& Machine() { return *run_.Pc; }
  const Game& CurrentGame() const { return *run_.TheGame; }
  int RunsAgain() const { return again_; }
  // Frames begun, in all runs: live, and at headless speed for seeks.
  uint64_t FramesRun() const { return framesRun_; }
  // A seek to this frame of the replay (held within the recording), as the
  // seeking keys ask for one.
  void SeekTo(uint32_t frame) { watch_.AskFrame(frame); }
  // The keyframes of the run (see platform/session/host_keyframes.cpp), and
  // how many seeks went through one.
  const Keyframes& KeyframesHeld() const { return keyframes_; }
  int Restores() const { return restores_; }
  // The replay's timeline is over the picture.
  bool TimelineUp() const { return TimelineShown(); }
  // The fleets by frame that the timeline draws: the recording's notes,
  // and the counts of the frames watched.
  const std::map<uint32_t, FleetCounts>& FleetsKnown() const { return fleets_; }

  // --- Backend ---
  void VideoModeChanged(PC& pc, uint8_t mode) override;
  void Present(PC& pc) override;
  void FrameStart(PC& pc, uint32_t frame) override;
  void FrameEnd(PC& pc, uint32_t frame) override;
  void WaitForTick(PC& pc) override;
  uint64_t Nanoseconds() override { return clock_.Nanoseconds(); }
  TimeOfDay Clock() override;

 private:
  struct Running {
    std::unique_ptr<Dos> OwnDos;  // a run again's services
    std::unique_ptr<PC> Pc;
    std::unique_ptr<Game> TheGame;
    ProgramRun Steps;
  };
  void StartRun(std::optional<uint32_t> again);
  bool Step();
  void StartSeek();
  // Takes a host event into the pause state and follows its changes.
  bool Pausing(HostEvent e);
  void ShowScreen();
  // now: at once, even while a replay runs on.
  void UpdateTitle(bool recount, bool now = false);
  void Capture();
  void Release();
  void HandOver();
  void RecordReplayed();
  void ToggleGif();
  void StopGif();
  void Note(const std::string& line);
  // The host's messages: what the view's file calls did, the recording's
  // failure, the first-minute hint.
  void SayFile(FileResult r, const std::string& name, const char* what);
  void FollowMessages();
  void PlayerActs();
  // Keyframes (host_keyframes.cpp).
  void KeepKeyframe(uint32_t frame);
  bool SeekThroughKeyframe();
  // F9 while a replay is paused, F2 in play (host_command.cpp).
  void TakeCommand();
  void GoBack();
  // The replay's timeline (host_timeline.cpp).
  bool TimelineShown() const { return timelineUntil_ != 0 && watch_.Watching(); }
  void TimelinePointer(double x, double y);
  bool TimelineButton(uint16_t bit, bool down);  // true: the timeline took the press
  void TimelineTime();
  void NoteFleets(uint32_t frame);
  void DrawTimelineOver(RgbPicture& pic) const;

  HostView& view_;
  const Dos& first_;
  SessionSetup setup_;
  SessionClock clock_;
  Running run_;
  int again_ = 0;
  uint64_t framesRun_ = 0;
  bool quit_ = false;

  // The screen of the last frame shown.
  Page screen_{};
  ColourTable colours_{};
  bool graphics_ = false;
  bool dirty_ = false;
  uint32_t shownFrame_ = 0;
  uint32_t frame_ = 0;  // the frame begun last
  std::unique_ptr<RgbPicture> overlaid_;

  // Pause.
  PauseState pause_;
  bool frozen_ = false;     // Frozen(pause_) as the clock follows it
  bool stepAsked_ = false;  // F6 while paused

  // The title.
  TitleKeeper title_;
  std::string titleShown_;
  uint64_t titledAt_ = 0;

  // Input.
  InputQueue queue_;
  MouseMotion motion_;
  bool captured_ = false;
  bool captureRefused_ = false;
  uint16_t hostButtons_ = 0;       // driver bits of the buttons held for the game
  uint16_t swallowedButtons_ = 0;  // buttons whose press captured the mouse or closed the card
  uint8_t heldModifiers_ = 0;      // ModifierKeyBit of each modifier key held
  uint8_t textScan_ = 0;           // scan code for the text input that follows; 0: none

  ReplayWatch watch_;
  bool replayRecorded_ = false;
  int nextScreenshot_ = 1;
  int nextGif_ = 1;
  bool gifOpen_ = false;

  // The host's messages.
  HostMessages messages_;
  bool messageDrawn_ = false;     // the picture shown last had them over it
  bool recordingFailed_ = false;  // said once
  bool hintGiven_ = false;        // the first-minute hint, once
  bool playerActed_ = false;      // a key, a click or the pointer of the player's
  View hintView_;                 // the battle view when the player first acted

  // The start card.
  bool awaitingStart_ = false;
  int startX_ = -1;  // where the pointer is over the picture, in driver units; -1: not known
  int startY_ = -1;
  void StartAtClick();
  // Sound.
  void SoundAfterFrame();
  void ToggleSound();
  SessionSound sound_;
  // Keyframes; exact_: the run has been on the virtual clock since its
  // start or since a keyframe, so its frames are the headless runner's.
  Keyframes keyframes_;
  bool exact_ = false;
  int restores_ = 0;
  uint32_t playFrom_ = 0;  // the frame after which the game is the player's

  // The timeline: shown until then on the host's clock (0: hidden), the
  // host's pointer over the picture, a drag on the strip.
  uint64_t timelineUntil_ = 0;
  double pointerX_ = PictureWidth / 2.0;
  double pointerY_ = PictureHeight / 2.0;
  bool dragging_ = false;
  std::map<uint32_t, FleetCounts> fleets_;
};
