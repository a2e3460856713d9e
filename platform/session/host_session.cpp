#include "platform/session/host_session.h"

#include <algorithm>
#include <cstdio>

#include "platform/replay/replay.h"
#include "platform/session/start_card.h"

namespace {

// The frames of a seek that one call of Advance runs, so that the host keeps
// answering during a long one.
constexpr int kSeekFramesPerCall = 256;

}  // namespace

KeyPress PressOf(HostKey key, const KeyResult& r, bool repeat) {
  KeyPress p;
  p.Key = key;
  p.Action = r.Action;
  p.Repeat = repeat;
  if (r.Action == KeyAction::Stroke) p.Strokes.push_back(r.Stroke);
  if (r.Action == KeyAction::AwaitText) p.TextScan = r.Stroke.Scan;
  return p;
}

HostSession::HostSession(HostView& view, const Dos& dos, SessionSetup setup, uint64_t nowNs)
    : view_(view),
      first_(dos),
      setup_(std::move(setup)),
      clock_(nowNs),
      overlaid_(std::make_unique<RgbPicture>()),
      sound_(setup_.Sound, setup_.Volume) {
  pause_.AutoPause = setup_.AutoPause;
  if (setup_.Replay)
    for (const FleetNote& n : setup_.Replay->Fleets)  // the timeline's, from the start
      fleets_[n.Frame] = FleetCounts{n.Yours, n.Enemy};
  if (setup_.Replay) watch_ = ReplayWatch(std::move(*setup_.Replay));
  setup_.Replay.reset();
  StartRun(std::nullopt);
  UpdateTitle(false, true);
  messages_.SetRecordingMark(setup_.Recording != nullptr);
  if (!setup_.StartNote.empty()) messages_.Say(setup_.StartNote, nowNs);
  if (setup_.StartAtClick && !watch_.Recording().Active()) {
    awaitingStart_ = frozen_ = true;
    clock_.Freeze(true);
  }
}

HostSession::~HostSession() {
  if (gifOpen_) view_.StopGif();  // the view says how it went; nothing is shown any more
}

// --- The runs ---

void HostSession::StartRun(std::optional<uint32_t> again) {
  Running next;
  if (again)
    next.OwnDos = std::make_unique<Dos>(first_.DataDir(), first_.HomeDir(), first_.Out(), "");
  next.Pc = std::make_unique<PC>(*this);
  next.Pc->SeedOverride = setup_.Seed;
  next.Pc->Mouse().Installed = setup_.MouseInstalled;
  next.Pc->QuitRequested = quit_;
  next.TheGame = std::make_unique<Game>(*next.Pc, next.OwnDos ? *next.OwnDos : first_);
  run_ = std::move(next);
  clock_.NewRun();
  sound_.Restart();
  frame_ = 0;
  keyframes_.Clear();  // they hold the hooks of the run before
  exact_ = again.has_value();
  if (!again) return;
  // A seek back: the recording from its start, at headless speed up to the frame.
  ++again_;
  watch_.RunAgainTo(*again);
  clock_.BeginFast();
  view_.SilenceSound();
}

void HostSession::StartSeek() {
  if (!run_.Steps.Started || !watch_.Asked()) return;
  if (pause_.AtReplayEnd && watch_.AskedFrame() != watch_.Recording().LastFrame()) {
    pause_.AtReplayEnd = false;  // away from the end
    ShowScreen();
  }
  const bool wasFast = watch_.Fast();
  if (SeekThroughKeyframe()) {
    UpdateTitle(false, true);
    return;
  }
  if (std::optional<uint32_t> back = watch_.StartSeek(run_.Pc->Frame() + 1)) {
    StartRun(*back);
  } else if (watch_.Fast() && !wasFast) {
    clock_.BeginFast();
    view_.SilenceSound();
  }
  UpdateTitle(false, true);
}

bool HostSession::Step() {
  StartSeek();
  const bool started = run_.Steps.Started;
  const bool on = StepProgram(*run_.TheGame, run_.Steps);
  if (!started && on) KeepKeyframe(0);  // right after the start-up
  return on;
}

bool HostSession::Advance(uint64_t nowNs) {
  clock_.SetReal(nowNs);
  if (run_.Steps.Ended) return false;
  // The start-up is no frame: it runs at once, paused or not.
  if (!run_.Steps.Started) {
    if (StepProgram(*run_.TheGame, run_.Steps)) KeepKeyframe(0);
    if (awaitingStart_) {  // the card over what the start-up has drawn
      screen_ = run_.Pc->DisplayMemory();
      colours_ = run_.Pc->Colours();
      dirty_ = true;
    }
  }
  StartSeek();
  if (watch_.Fast()) {
    for (int i = 0; i < kSeekFramesPerCall && watch_.Fast(); ++i) {
      if (!Step()) break;
    }
  } else if (frozen_) {
    // Paused: F6 lets one frame through.
    if (stepAsked_) {
      stepAsked_ = false;
      Step();
    }
  } else {
    for (uint64_t n = clock_.TicksToDeliver(); n > 0; --n)
      run_.Pc->DeliverTick();
    for (int i = 0; i < 2 && !frozen_ && !watch_.Fast() && clock_.FrameMayStart(); ++i) {
      if (!Step()) break;
    }
  }
  UpdateTitle(true);
  FollowMessages();
  TimelineTime();
  if (dirty_) ShowScreen();
  return !run_.Steps.Ended;
}

std::optional<uint64_t> HostSession::WakeAt() const {
  if (run_.Steps.Ended) return std::nullopt;
  if (!run_.Steps.Started || watch_.Fast() || watch_.Asked() || (frozen_ && stepAsked_))
    return clock_.Real();
  const std::optional<uint64_t> message = messages_.ChangesAt(clock_.Real());
  std::optional<uint64_t> at = frozen_ ? std::nullopt : clock_.FrameDueAt();
  if (timelineUntil_ != 0 && (!at || timelineUntil_ < *at)) at = timelineUntil_;  // to hide it
  if (message && (!at || *message < *at)) at = message;
  return at;
}

// --- The screen ---

void HostSession::VideoModeChanged(PC& pc, uint8_t mode) {
  graphics_ = mode == VideoModeGraphics;
  if (!graphics_) StopGif();
  if (!view_.OpenPicture(graphics_)) {
    pc.QuitRequested = true;
    return;
  }
  if (graphics_) UpdateTitle(false, true);
}

void HostSession::Present(PC& pc) {
  if (!watch_.Shows(pc.Frame())) return;  // a frame of a seek: run, not shown
  shownFrame_ = pc.Frame();
  watch_.Shown(shownFrame_);
  screen_ = pc.DisplayMemory();
  colours_ = pc.Colours();
  dirty_ = true;
  if (gifOpen_) {
    view_.AddGifFrame(screen_, colours_);
    if (view_.LastFile.Failed) {  // the view has closed it
      gifOpen_ = false;
      messages_.SetGifMark(false);
      SayFile(FileResult::Failed, "", "the GIF");
    }
  }
}

// The last screen, with what the host shows over it; the game's own pages
// and display memory never hold the host's pictures.
void HostSession::ShowScreen() {
  dirty_ = false;
  if (!graphics_) return;
  messageDrawn_ = messages_.Shows(clock_.Real());
  const bool timeline = TimelineShown();
  if (!Frozen() && !messageDrawn_ && !timeline) return view_.Show(screen_, colours_, nullptr);
  ScreenToRgb(screen_, colours_, *overlaid_);
  pause_.Watching = watch_.Watching();
  if (!pause_.HelpShown) messages_.Draw(*overlaid_, clock_.Real());
  DrawPauseOverlay(pause_, *overlaid_, setup_.MakesGifs);
  if (timeline) DrawTimelineOver(*overlaid_);
  if (awaitingStart_ && !pause_.HelpShown) DrawStartCard(*overlaid_);
  view_.Show(screen_, colours_, overlaid_.get());
}

// The screen as kestrom-NNNN.png; an existing file is never replaced.
void HostSession::Screenshot() {
  if (!graphics_) return;
  for (; nextScreenshot_ <= 9999; ++nextScreenshot_) {
    char name[32];
    std::snprintf(name, sizeof name, "kestrom-%04d.png", nextScreenshot_);
    const FileResult r = view_.SavePng(name, screen_, colours_);
    if (r == FileResult::Exists) continue;
    ++nextScreenshot_;
    SayFile(r, name, "the screenshot");
    if (r == FileResult::Written && setup_.Recording)
      setup_.Recording->Screenshot(name, shownFrame_);
    return;
  }
  Note("no free screenshot name left");
}

// Shift+F12: the screen from the next frame on as kestrom-NNNN.gif, until
// Shift+F12 again or the end; a host without GIFs takes a screenshot.
void HostSession::ToggleGif() {
  if (gifOpen_) return StopGif();
  if (!setup_.MakesGifs) return Screenshot();
  for (; nextGif_ <= 9999; ++nextGif_) {
    char name[32];
    std::snprintf(name, sizeof name, "kestrom-%04d.gif", nextGif_);
    const FileResult r = view_.StartGif(name);
    if (r == FileResult::Exists) continue;
    if (r == FileResult::NotHere) return Screenshot();
    if (r == FileResult::Written) {
      ++nextGif_;
      gifOpen_ = true;
      messages_.SetGifMark(true);
    }
    SayFile(r, name, "the GIF");
    return;
  }
  Note("no free GIF name left");
}

void HostSession::StopGif() {
  if (!gifOpen_) return;
  gifOpen_ = false;
  messages_.SetGifMark(false);
  view_.StopGif();
  if (view_.LastFile.Failed) return SayFile(FileResult::Failed, "", "the GIF");
  Note(view_.LastFile.Path + ": " + std::to_string(view_.LastFile.Frames) + " frames");
  messages_.Say(GifSavedText(view_.LastFile.Path, view_.LastFile.Frames), clock_.Real());
  ShowScreen();
}

void HostSession::Note(const std::string& line) {
  if (setup_.Log) *setup_.Log << "kestrom: " << line << "\n";
}

// What a file call of the view did, as the player reads it over the picture.
void HostSession::SayFile(FileResult r, const std::string& name, const char* what) {
  const FileReport& f = view_.LastFile;
  const std::string path = f.Path.empty() ? name : f.Path;
  std::string line;
  if (r == FileResult::Failed) {
    const std::string reason = f.Reason.empty() ? "unknown reason" : f.Reason;
    line = CannotWriteText(what, path, reason);
    Note("cannot write " + path + ": " + reason);
  } else if (r == FileResult::Written && gifOpen_) {
    line = GifStartedText();
    Note("recording " + path);
  } else if (r == FileResult::Written) {
    line = ScreenshotSavedText(path);
    Note("screenshot " + path);
  } else {
    return;
  }
  messages_.Say(line, clock_.Real());
  ShowScreen();
}

// The recording's failure, said once; the first-minute hint of a new game,
// until the player moves the view or a time passes; the picture again when
// what the host draws over it has changed.
void HostSession::FollowMessages() {
  const uint64_t now = clock_.Real();
  if (setup_.Recording && setup_.Recording->Failed() && !recordingFailed_) {
    recordingFailed_ = true;
    messages_.SetRecordingMark(false);
    messages_.Say(
        CannotWriteText("the recording", setup_.Recording->Name(), setup_.Recording->Reason()),
        now);
    dirty_ = true;
  }
  if (graphics_ && shownFrame_ >= 1 && !watch_.Recording().Active()) {
    const View& view = run_.TheGame->view;
    if (!hintGiven_ && messages_.Line(now).empty()) {  // once the line is free
      hintGiven_ = true;
      messages_.Say(FleetHintText, now, HintShowNs);
      dirty_ = true;
    } else if (playerActed_ && (view.ViewX != hintView_.ViewX || view.ViewY != hintView_.ViewY)) {
      messages_.Withdraw(FleetHintText);
    }
  }
  if (messages_.Shows(now) != messageDrawn_) dirty_ = true;
}

// The player's first key, click or pointer move: from here a move of the
// view is the player's (before it, the cursor where it starts may slide it).
void HostSession::PlayerActs() {
  if (playerActed_ || watch_.Watching()) return;
  playerActed_ = true;
  hintView_ = run_.TheGame->view;
}

// The click on the start card: the game's cursor where it fell, the pointer
// the game's, and the PC running from here, even if it had been paused.
void HostSession::StartAtClick() {
  awaitingStart_ = false;
  pause_.Paused = false;  // the page may have lost the focus meanwhile
  PlayerActs();
  if (startX_ >= 0) queue_.Place(startX_, startY_);
  Capture();
  Pausing(HostEvent::HostKey);  // follows the change of Frozen()
  ShowScreen();
  UpdateTitle(false, true);
}

// --- Pause and the title ---

bool HostSession::Pausing(HostEvent e) {
  const PauseState before = pause_;
  const bool passes = PauseOnEvent(pause_, e);
  const bool frozen = Frozen();
  if (frozen != frozen_) {
    frozen_ = frozen;
    clock_.Freeze(frozen);
    if (frozen) {
      view_.SilenceSound();
      if (setup_.Recording) setup_.Recording->Flush();
    } else {
      stepAsked_ = false;  // F6 counts only while paused
      // What changed meanwhile reaches the game now.
      queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
      queue_.Buttons(captured_ ? hostButtons_ : 0);
    }
  }
  if (pause_.Paused != before.Paused || pause_.HelpShown != before.HelpShown ||
      pause_.AtReplayEnd != before.AtReplayEnd) {
    ShowScreen();
    UpdateTitle(false, true);
  }
  return passes;
}

// The counts at most once a second; the title only when its text changes,
// and while a replay runs on, at most ten times a second.
void HostSession::UpdateTitle(bool recount, bool now) {
  const uint64_t at = clock_.Real();
  TitleState state;
  state.Speed = clock_.Speed();
  state.Paused = Frozen();
  state.HelpHint = !pause_.HelpSeen;
  state.SoundOff = !sound_.On();
  if (watch_.Watching()) {
    state.Seeking = watch_.Fast();
    state.ReplayFrame = state.Seeking ? frame_ : shownFrame_;
    state.AtEnd = !state.Seeking && shownFrame_ == watch_.Recording().LastFrame();
  }
  title_.Update(recount && run_.TheGame ? &run_.TheGame->world.crafts : nullptr, at, state);
  if (title_.Text() == titleShown_) return;
  if (!now && !frozen_ && watch_.Watching() && at - titledAt_ < 100000000u) return;
  titleShown_ = title_.Text();
  titledAt_ = at;
  view_.SetTitle(titleShown_);
}

// --- Input ---

void HostSession::Capture() {
  if (captured_ || captureRefused_) return;
  view_.Capture(true);
}

void HostSession::CaptureChanged(bool captured) {
  if (captured == captured_) return;
  captured_ = captured;
  motion_.Reset();
  if (captured) return;
  hostButtons_ = 0;
  if (!frozen_) queue_.Buttons(0);
}

void HostSession::CaptureRefused() {
  captureRefused_ = true;
  swallowedButtons_ = 0;
}

void HostSession::Release() {
  if (captured_) view_.Capture(false);
  CaptureChanged(false);
}

void HostSession::ButtonDown(uint16_t bit) {
  if (bit == 0) return;
  if (awaitingStart_ && !pause_.HelpShown) {
    swallowedButtons_ |= bit;
    return StartAtClick();
  }
  if (!pause_.HelpShown && TimelineButton(bit, true)) return;  // a seek, paused or not
  if (!Pausing(HostEvent::Click)) {  // it closed the help card, and only that
    swallowedButtons_ |= bit;
    return;
  }
  if (watch_.Watching()) return;  // the recording's buttons, not the player's
  PlayerActs();
  if (!captured_ && !captureRefused_) {  // a click captures the mouse, and only that
    Capture();
    if (!captureRefused_) {  // unless the host gives none
      swallowedButtons_ |= bit;
      return;
    }
  }
  hostButtons_ = static_cast<uint16_t>(hostButtons_ | bit);
  if (!frozen_) queue_.Buttons(hostButtons_);
}

void HostSession::ButtonUp(uint16_t bit) {
  TimelineButton(bit, false);
  if ((swallowedButtons_ & bit) != 0) {
    swallowedButtons_ = static_cast<uint16_t>(swallowedButtons_ & ~bit);
    return;
  }
  if ((hostButtons_ & bit) == 0) return;
  hostButtons_ = static_cast<uint16_t>(hostButtons_ & ~bit);
  if (!frozen_) queue_.Buttons(hostButtons_);
}

void HostSession::PointerAt(int driverX, int driverY) {
  if (awaitingStart_) {
    startX_ = driverX;
    startY_ = driverY;
    return;
  }
  if (watch_.Watching()) TimelinePointer(driverX / 2.0, driverY);
  if (frozen_ || watch_.Watching() || captured_) return;
  PlayerActs();
  queue_.Place(driverX, driverY);
}

void HostSession::PointerMotion(int hostDx, int hostDy, int shownW, int shownH) {
  if (watch_.Watching() && captured_ && shownW > 0 && shownH > 0)
    TimelinePointer(pointerX_ + hostDx * double{PictureWidth} / shownW,
                    pointerY_ + hostDy * double{PictureHeight} / shownH);
  if (frozen_ || watch_.Watching() || !captured_ || shownW <= 0 || shownH <= 0) return;
  PlayerActs();
  const MouseMotion::Step s = motion_.Move(hostDx, hostDy, shownW, shownH);
  queue_.Motion(s.Dx, s.Dy);
}

bool HostSession::KeyDown(const KeyPress& press) {
  const uint8_t bit = ModifierKeyBit(press.Key);
  if (bit != 0) {
    if (press.Key == HostKey::AltLeft || press.Key == HostKey::AltRight)
      messages_.Withdraw(FleetHintText);  // the map is open
    heldModifiers_ = static_cast<uint8_t>(heldModifiers_ | bit);
    if (!frozen_) queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
    return true;  // Alt must not open a menu of the host's
  }
  textScan_ = 0;
  PlayerActs();
  HostEvent event = KeyEventOf(press.Action, press.Key == HostKey::Escape);
  // While a replay runs, its seeking keys are the host's.
  const std::optional<Seek> seek = watch_.Watching() ? SeekOfKey(press.Key) : std::nullopt;
  if (seek) event = HostEvent::HostKey;
  // Under the start card the game's keys wait for the click, unseen.
  if (awaitingStart_ && (event == HostEvent::OtherKey || event == HostEvent::EscKey)) return true;
  // A host key is a moment the player may end on: the recording so far goes to its file.
  if (setup_.Recording && event != HostEvent::OtherKey && event != HostEvent::EscKey)
    setup_.Recording->Flush();
  // A held key repeats: it neither toggles the pause nor closes the card, nor
  // seeks or changes the speed again; F6 held runs a frame at each repeat.
  const bool pauseKey = event == HostEvent::PauseKey || event == HostEvent::HelpKey;
  if (press.Repeat && event != HostEvent::StepKey &&
      (pauseKey || seek || Frozen() || press.Action == KeyAction::Slower ||
       press.Action == KeyAction::Faster))
    return press.Action != KeyAction::Nothing || seek.has_value();
  if (event == HostEvent::PauseKey && press.Key == HostKey::F9) TakeCommand();
  if (press.Key == HostKey::F2 && !watch_.Watching()) {
    if (!press.Repeat && !pause_.HelpShown) GoBack();
    return true;
  }
  if (!Pausing(event)) return true;  // pausing took it
  if (seek) {
    watch_.Ask(*seek);
    return true;
  }
  switch (press.Action) {
    case KeyAction::Nothing:
      return false;  // the host's own, then
    case KeyAction::Stroke:
      if (!watch_.Watching()) {
        for (const KeyStroke& k : press.Strokes)
          queue_.Key(k);
      } else if (event == HostEvent::EscKey) {
        watch_.AskEsc();  // ends the replay as it ends the game
      }
      return true;
    case KeyAction::AwaitText:
      if (!watch_.Watching()) textScan_ = press.TextScan;
      return true;
    case KeyAction::StepFrame:
      stepAsked_ = frozen_ && !awaitingStart_;
      return true;
    case KeyAction::Slower:
    case KeyAction::Faster:
      clock_.SetSpeed(press.Action == KeyAction::Slower ? Slower(clock_.Speed())
                                                        : Faster(clock_.Speed()));
      UpdateTitle(false, true);
      return true;
    case KeyAction::ToggleSound:
      if (!press.Repeat) ToggleSound();
      return true;
    case KeyAction::ToggleFullscreen:
      if (!press.Repeat) view_.ToggleFullscreen();
      return true;
    case KeyAction::Screenshot:
      if (!press.Repeat) Screenshot();
      return true;
    case KeyAction::ToggleGif:
      if (!press.Repeat) ToggleGif();
      return true;
    case KeyAction::ReleaseMouse:
      if (captured_) {
        Release();
        view_.ReleaseAt(run_.Pc->Mouse().X, run_.Pc->Mouse().Y);
      }
      return true;
    case KeyAction::TogglePause:
    case KeyAction::ShowHelp:
      return true;  // taken by Pausing
  }
  return false;
}

void HostSession::KeyUp(HostKey key) {
  const uint8_t bit = ModifierKeyBit(key);
  if (bit == 0) return;
  heldModifiers_ = static_cast<uint8_t>(heldModifiers_ & ~bit);
  if (!frozen_) queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
}

void HostSession::Text(std::string_view utf8) {
  if (textScan_ == 0 || frozen_) return;
  for (const KeyStroke& k : TextStrokes(utf8, textScan_))
    queue_.Key(k);
}

void HostSession::FocusGained() {
  if (!pause_.HadFocus && setup_.CaptureAtFirstFocus) Capture();  // the game's from the start
  Pausing(HostEvent::FocusGained);
}

void HostSession::FocusLost() {  // keys let go elsewhere are never seen here
  if (setup_.Recording) setup_.Recording->Flush();
  Release();
  heldModifiers_ = 0;
  if (!frozen_) queue_.Flags(0);
  Pausing(HostEvent::FocusLost);
}

void HostSession::Quit() {
  quit_ = true;
  run_.Pc->QuitRequested = true;
  Pausing(HostEvent::Quit);
}

// --- Frames ---

// The replay has come to the end of its recording: the player's input counts from here.
void HostSession::HandOver() {
  playFrom_ = frame_ - 1;
  RecordReplayed();
  queue_ = InputQueue();
  queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
  queue_.Buttons(captured_ ? hostButtons_ : 0);
  UpdateTitle(false, true);
}

// While a replay runs its recording, the new recording holds nothing back:
// the events it played go in once, when the player's input begins or the
// game ends.
void HostSession::RecordReplayed() {
  if (!setup_.Recording || replayRecorded_ || !watch_.Recording().Active()) return;
  replayRecorded_ = true;
  setup_.Recording->Events(watch_.Played());
}

void HostSession::FinishRecording() {
  if (!setup_.Recording) return;
  RecordReplayed();
  setup_.Recording->Finish(frame_);
  messages_.SetRecordingMark(false);
}

void HostSession::FrameStart(PC& pc, uint32_t frame) {
  frame_ = frame;
  ++framesRun_;
  DeviceState before = DeviceState::Of(pc);
  ReplayWatch::Input in = watch_.StartFrame(pc, frame);
  if (in.HandOver) HandOver();
  if (!in.Players) {
    queue_ = InputQueue();  // the player's input waits for the recording's end
    before = DeviceState::Of(pc);
  } else {
    std::vector<KeyStroke> keys = queue_.ApplyTo(pc);
    in.Keys.insert(in.Keys.end(), keys.begin(), keys.end());
  }
  Recorder* recorder = setup_.Recording;
  if (!recorder || (!in.Players && !in.Esc)) return;
  if (!in.Players) {
    // The Esc that ends a replay: after what the recording played.
    RecordReplayed();
    in.Keys = {KeyStroke{0x1B, 0x01}};
  }
  recorder->Frame(frame, before, DeviceState::Of(pc), in.Keys);
  recorder->FlushIfDue(clock_.Real());
}

void HostSession::FrameEnd(PC&, uint32_t frame) {
  SoundAfterFrame();
  KeepKeyframe(frame);
  NoteFleets(frame);
  const ReplayWatch::End end = watch_.EndFrame(frame);
  if (end.FastEnded) {  // the seek has come to its target
    exact_ = false;     // live from here
    clock_.EndFast();
    title_.Recount();
    UpdateTitle(true, true);
  }
  if (end.RecordingEnded) Pausing(HostEvent::ReplayEnded);
}

void HostSession::WaitForTick(PC& pc) {
  clock_.TakeTick();
  pc.DeliverTick();
}

TimeOfDay HostSession::Clock() {
  return TimeOfDayAfter(setup_.StartHundredths, clock_.Nanoseconds());
}

// --- Sound ---

// The frame's samples to the view; a seek's frames are not heard, nor those
// the game runs to its end once the player has left.
void HostSession::SoundAfterFrame() {
  if (watch_.Fast() || quit_) return sound_.Skip(clock_.Nanoseconds());
  const std::vector<int16_t>& s = sound_.Frame(*run_.TheGame, clock_.Nanoseconds(), clock_.Speed());
  if (!s.empty()) view_.PlaySound(s.data(), s.size() / 2);
}

void HostSession::ToggleSound() {
  if (!sound_.Toggle()) view_.SilenceSound();
  Note(sound_.On() ? "sound on" : "sound off");
  UpdateTitle(false, true);
}
