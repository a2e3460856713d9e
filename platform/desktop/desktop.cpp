#include "platform/desktop/desktop.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/desktop/keys.h"
#include "platform/host_clock.h"
#include "platform/png_writer.h"
#include "platform/rerun.h"

namespace {

uint64_t SteadyNs() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

}  // namespace

namespace {

uint16_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// True when the renderer is an OpenGL that draws on the CPU (Mesa's llvmpipe
// and its kin, as on a machine without a GPU driver or under Xvfb): it spends
// several times what SDL's own software renderer does.
bool GlDrawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") ||
         std::strstr(text, "swrast");
}

}  // namespace

DesktopBackend::DesktopBackend(const DesktopSettings& settings)
    : settings_(settings),
      fullscreen_(settings.Fullscreen),
      presented_(std::make_unique<RgbPicture>()),
      composed_(std::make_unique<RgbPicture>()) {
  pause_.AutoPause = settings.AutoPause;
  presented_->fill(Rgb(0, 0, 0));
  startHundredths_ = HundredthsOf(HostTimeOfDay());  // the PC's time of day starts from the host's
  tickEvent_ = SDL_RegisterEvents(1);
  // Our own arithmetic turns host motion into game motion.
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
  // While the mouse is captured, Alt and the like are the game's, not the desktop's.
  SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Fullscreen stays when the focus goes elsewhere (the game pauses instead).
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

DesktopBackend::~DesktopBackend() {
  StopTimer();
  CloseWindow();
}

void DesktopBackend::StartTimer() {
  timer_.Start([this] {
    {
      std::lock_guard<std::mutex> guard(tickLock_);
      if (tickPc_) tickPc_->DeliverTick();
    }
    ticks_.fetch_add(1);
    SDL_Event e{};
    e.type = tickEvent_;
    SDL_PushEvent(&e);  // wakes a WaitForTick
  });
}

void DesktopBackend::StopTimer() {
  timer_.Stop();
  std::lock_guard<std::mutex> guard(tickLock_);
  tickPc_ = nullptr;
}

void DesktopBackend::Attach(PC& pc, const Game& game, std::optional<uint32_t> again) {
  {
    std::lock_guard<std::mutex> guard(tickLock_);
    tickPc_ = &pc;
  }
  crafts_ = &game.world.crafts;
  if (!again) return;
  // A seek back: the recording from its start, at headless speed up to the frame.
  watch_.RunAgainTo(*again, timer_.PcNow());
  UpdateHold();
}

// --- The screen ---

void DesktopBackend::VideoModeChanged(PC& pc, uint8_t mode) {
  if (mode != VideoModeGraphics) {
    CloseWindow();
    return;
  }
  if (window_) return;
  OpenWindow();
  if (!window_ || (!scaler_ && (!renderer_ || !texture_))) {
    std::cerr << "kestrom: cannot open the window: " << SDL_GetError() << "\n";
    CloseWindow();
    pc.QuitRequested = true;
  }
}

void DesktopBackend::OpenWindow() {
  int scale = settings_.Scale;
  if (scale == 0) {
    SDL_Rect usable;
    scale = SDL_GetDisplayUsableBounds(0, &usable) == 0
                ? FittingScale(usable.w, usable.h, settings_.Aspect)
                : 2;
  }
  PictureRect size = ScaledPicture(scale, settings_.Aspect);
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  title_.Update(nullptr, SteadyNs(), Frozen(pause_), !pause_.HelpSeen);
  titleShown_ = title_.Text();
  window_ = SDL_CreateWindow(titleShown_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.W, size.H, flags);
  if (!window_) return;
  PictureRect smallest = ScaledPicture(1, settings_.Aspect);
  SDL_SetWindowMinimumSize(window_, smallest.W, smallest.H);
  // No vsync: the game's timer paces the frames.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ && ((!std::getenv("SDL_RENDER_DRIVER") && GlDrawsOnTheCpu(renderer_)) ||
                    (settings_.OwnScaling && SoftwareRenderer(renderer_)))) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_) {
    // Straight into the window's own memory, not through a GL again, and
    // scaled by our own loop rather than SDL's general one where it can.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (settings_.OwnScaling) scaler_ = WindowScaler::For(window_);
    if (scaler_) return;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) return;
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
}

void DesktopBackend::CloseWindow() {
  StopGif();
  Release();
  scaler_.reset();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void DesktopBackend::Present(PC& pc) {
  if (!watch_.Shows(pc.Frame())) return;  // a frame of a seek: run, not shown
  presentedFrame_ = pc.Frame();
  watch_.Shown(presentedFrame_);
  if (gif_.IsOpen() && !gif_.Add(pc.DisplayMemory(), pc.Colours())) {
    std::cerr << "kestrom: cannot write " << gif_.Path() << ": " << gif_.Reason() << "\n";
    gif_.Close();
  }
  if (scaler_) {
    scaler_->PresentScreen(pc.DisplayMemory(), pc.Colours(), settings_.Aspect);
    // A frame while paused (F6, a seek): the banner over it again.
    if (Frozen(pause_)) Compose();
    return;
  }
  ScreenToRgb(pc.DisplayMemory(), pc.Colours(), *presented_);
  Compose();
}

// The last screen, with what the host shows over it, into the texture; the
// game's own pages and display memory never hold the host's pictures.
void DesktopBackend::Compose() {
  if (scaler_) {
    if (!Frozen(pause_)) return scaler_->Redraw(settings_.Aspect);
    ScreenToRgb(scaler_->Screen(), scaler_->Colours(), *composed_);
    DrawPauseOverlay(pause_, *composed_);
    return scaler_->PresentPicture(*composed_, settings_.Aspect);
  }
  if (!texture_) return;
  const RgbPicture* picture = presented_.get();
  if (Frozen(pause_)) {
    *composed_ = *presented_;
    DrawPauseOverlay(pause_, *composed_);
    picture = composed_.get();
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  for (size_t y = 0; y < PictureHeight; ++y) {
    std::memcpy(static_cast<uint8_t*>(pixels) + y * pitch, picture->data() + y * PictureWidth,
                PictureWidth * sizeof(uint32_t));
  }
  SDL_UnlockTexture(texture_);
  Draw();
}

void DesktopBackend::Draw() {
  if (scaler_) return Compose();
  if (!texture_) return;
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  picture_ = FitPicture(w, h, settings_.Aspect);
  SDL_Rect target{picture_.X, picture_.Y, picture_.W, picture_.H};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void DesktopBackend::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  Draw();
}

// The screen as kestrom-NNNN.png in the player's directory; an existing file
// is never replaced.
void DesktopBackend::Screenshot(PC& pc) {
  for (; nextScreenshot_ <= 9999; ++nextScreenshot_) {
    char name[32];
    std::snprintf(name, sizeof name, "kestrom-%04d.png", nextScreenshot_);
    const std::filesystem::path path = playerDir_ / name;
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file && errno == EEXIST) continue;
    ++nextScreenshot_;
    bool written = file && WriteIndexedPng(file, pc.DisplayMemory(), pc.Colours());
    if (file && std::fclose(file) != 0) written = false;
    if (!written) {
      std::cerr << "kestrom: cannot write " << path.string() << "\n";
      if (file) std::remove(path.c_str());
      return;
    }
    std::cerr << "kestrom: screenshot " << path.string() << "\n";
    if (recorder_) recorder_->Screenshot(name, presentedFrame_);
    return;
  }
  std::cerr << "kestrom: no free screenshot name left\n";
}

// Shift+F12: the screen from the next frame on as kestrom-NNNN.gif in the
// player's directory, until Shift+F12 again or the end; an existing file is
// never replaced.
void DesktopBackend::ToggleGif() {
  if (gif_.IsOpen()) {
    StopGif();
    return;
  }
  for (; nextGif_ <= 9999; ++nextGif_) {
    char name[32];
    std::snprintf(name, sizeof name, "kestrom-%04d.gif", nextGif_);
    const std::filesystem::path path = playerDir_ / name;
    if (gif_.Open(path.string(), 1, false)) {
      ++nextGif_;
      std::cerr << "kestrom: recording " << path.string() << "\n";
      return;
    }
    if (errno != EEXIST) {
      std::cerr << "kestrom: cannot write " << path.string() << ": " << gif_.Reason() << "\n";
      return;
    }
  }
  std::cerr << "kestrom: no free GIF name left\n";
}

void DesktopBackend::StopGif() {
  if (!gif_.IsOpen()) return;
  const uint32_t pictures = gif_.Pictures();
  if (gif_.Close())
    std::cerr << "kestrom: " << gif_.Path() << ": " << pictures << " frames\n";
  else if (pictures > 0)
    std::cerr << "kestrom: cannot write " << gif_.Path() << ": " << gif_.Reason() << "\n";
}

// --- Input ---

PictureRect DesktopBackend::ShownInWindow() {
  int w = 0;
  int h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return FitPicture(w, h, settings_.Aspect);
}

void DesktopBackend::Capture() {
  if (!window_ || captured_) return;
  // The game's cursor starts from where the host pointer is, when that is over the picture.
  int x = 0;
  int y = 0;
  int wx = 0;
  int wy = 0;
  SDL_GetGlobalMouseState(&x, &y);
  SDL_GetWindowPosition(window_, &wx, &wy);
  if (std::optional<DriverSpot> spot = SpotUnder(ShownInWindow(), x - wx, y - wy))
    queue_.Place(spot->X, spot->Y);
  SDL_SetWindowGrab(window_, SDL_TRUE);
  SDL_SetRelativeMouseMode(SDL_TRUE);
  captured_ = true;
  motion_.Reset();
}

void DesktopBackend::Release() {
  if (!captured_) return;
  SDL_SetRelativeMouseMode(SDL_FALSE);
  if (window_) SDL_SetWindowGrab(window_, SDL_FALSE);
  captured_ = false;
  hostButtons_ = 0;
  if (!frozen_) queue_.Buttons(0);
}

// Ctrl+F10: the host pointer comes back where the game's cursor is.
void DesktopBackend::ReleaseToGamesCursor(PC& pc) {
  if (!captured_) return;
  Release();
  DriverSpot at = HostPixelOf(ShownInWindow(), DriverSpot{pc.Mouse().X, pc.Mouse().Y});
  SDL_WarpMouseInWindow(window_, at.X, at.Y);
}

void DesktopBackend::HandleButton(const SDL_MouseButtonEvent& b, bool down) {
  uint16_t bit = ButtonBit(b.button);
  if (bit == 0) return;
  if (down && !Pausing(HostEvent::Click)) {  // it closed the help card, and only that
    swallowedButtons_ |= bit;
    return;
  }
  if (watch_.Watching()) return;  // the recording's buttons, not the player's
  if (down && !captured_) {       // a click into the window captures the mouse, and only that
    Capture();
    swallowedButtons_ |= bit;
    return;
  }
  if (!down && (swallowedButtons_ & bit) != 0) {
    swallowedButtons_ = static_cast<uint16_t>(swallowedButtons_ & ~bit);
    return;
  }
  if (!captured_) return;
  hostButtons_ =
      down ? static_cast<uint16_t>(hostButtons_ | bit) : static_cast<uint16_t>(hostButtons_ & ~bit);
  if (!frozen_) queue_.Buttons(hostButtons_);
}

void DesktopBackend::HandleMotion(const SDL_MouseMotionEvent& m) {
  if (!window_ || frozen_ || watch_.Watching()) return;
  PictureRect shown = ShownInWindow();
  if (!captured_) {  // the host pointer shows where the game's cursor is
    if (std::optional<DriverSpot> spot = SpotUnder(shown, m.x, m.y)) queue_.Place(spot->X, spot->Y);
    return;
  }
  if (shown.W <= 0 || shown.H <= 0) return;
  MouseMotion::Step s = motion_.Move(m.xrel, m.yrel, shown.W, shown.H);
  queue_.Motion(s.Dx, s.Dy);
}

void DesktopBackend::HandleKeyDown(PC& pc, const SDL_KeyboardEvent& k) {
  KeyResult r = TranslateSdlKeyDown(k.keysym.scancode, k.keysym.sym, k.keysym.mod);
  textScan_ = 0;
  HostEvent event = KeyEventOf(r.Action, k.keysym.scancode == SDL_SCANCODE_ESCAPE);
  // While a replay runs, its seeking keys are the host's.
  const std::optional<Seek> seek =
      watch_.Watching() ? SeekOfKey(HostKeyOf(k.keysym.scancode)) : std::nullopt;
  if (seek) event = HostEvent::HostKey;
  // A host key is a moment the player may end on: the recording so far goes to its file.
  if (recorder_ && event != HostEvent::OtherKey && event != HostEvent::EscKey) recorder_->Flush();
  // A held key repeats: it neither toggles the pause nor closes the card, nor
  // seeks or changes the speed again; F6 held runs a frame at each repeat.
  const bool pauseKey = event == HostEvent::PauseKey || event == HostEvent::HelpKey;
  if (k.repeat && event != HostEvent::StepKey &&
      (pauseKey || seek || Frozen(pause_) || r.Action == KeyAction::Slower ||
       r.Action == KeyAction::Faster))
    return;
  if (!Pausing(event)) return;
  if (seek) {
    watch_.Ask(*seek);
    return;
  }
  switch (r.Action) {
    case KeyAction::Nothing:
      break;
    case KeyAction::Stroke:
      if (!watch_.Watching())
        queue_.Key(r.Stroke);
      else if (event == HostEvent::EscKey)
        watch_.AskEsc();  // ends the replay as it ends the game
      break;
    case KeyAction::AwaitText:
      if (!watch_.Watching()) textScan_ = r.Stroke.Scan;
      break;
    case KeyAction::StepFrame:
      stepAsked_ = true;
      break;
    case KeyAction::Slower:
    case KeyAction::Faster:
      timer_.SetSpeed(r.Action == KeyAction::Slower ? Slower(timer_.Speed())
                                                    : Faster(timer_.Speed()));
      UpdateTitle(false, true);
      break;
    case KeyAction::ToggleFullscreen:
      if (!k.repeat) ToggleFullscreen();
      break;
    case KeyAction::Screenshot:
      if (!k.repeat) Screenshot(pc);
      break;
    case KeyAction::ToggleGif:
      if (!k.repeat) ToggleGif();
      break;
    case KeyAction::ReleaseMouse:
      ReleaseToGamesCursor(pc);
      break;
    case KeyAction::TogglePause:
    case KeyAction::ShowHelp:
      break;  // taken by Pausing
  }
}

bool DesktopBackend::Pausing(HostEvent e) {
  const PauseState before = pause_;
  const bool passes = PauseOnEvent(pause_, e);
  const bool frozen = Frozen(pause_);
  if (frozen != frozen_) {
    frozen_ = frozen;
    UpdateHold();
    if (frozen) {
      if (recorder_) recorder_->Flush();
    } else {
      // What changed meanwhile reaches the game now.
      queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
      queue_.Buttons(captured_ ? hostButtons_ : 0);
    }
  }
  if (pause_.Paused != before.Paused || pause_.HelpShown != before.HelpShown ||
      pause_.AtReplayEnd != before.AtReplayEnd) {
    Compose();
    UpdateTitle(false, true);
  }
  return passes;
}

// The timer stands while the PC is paused and while frames run at headless speed.
void DesktopBackend::UpdateHold() {
  timer_.Hold(frozen_ || watch_.Fast());
}

// The counts at most once a second; the title only when its text changes,
// and while a replay runs on, at most ten times a second.
void DesktopBackend::UpdateTitle(bool recount, bool now) {
  const uint64_t at = SteadyNs();
  TitleState state;
  state.Speed = timer_.Speed();
  state.Paused = Frozen(pause_);
  state.HelpHint = !pause_.HelpSeen;
  if (watch_.Watching()) {
    state.Seeking = watch_.Fast();
    state.ReplayFrame = state.Seeking ? frame_ : presentedFrame_;
    state.AtEnd = !state.Seeking && presentedFrame_ == watch_.Recording().LastFrame();
  }
  title_.Update(recount ? crafts_ : nullptr, at, state);
  if (title_.Text() == titleShown_) return;
  if (!now && !frozen_ && watch_.Watching() && at - titledAt_ < 100000000u) return;
  titleShown_ = title_.Text();
  titledAt_ = at;
  if (window_) SDL_SetWindowTitle(window_, titleShown_.c_str());
}

// A seek has come to its target: the PC's time goes on from the seek's frames.
void DesktopBackend::EndFastFrames(uint64_t pcNs) {
  timer_.AdvanceTo(pcNs);
  UpdateHold();
  title_.Recount();
  UpdateTitle(true, true);
}

// The replay has come to the end of its recording: the player's input counts from here.
void DesktopBackend::HandOver() {
  RecordReplayed();
  queue_ = InputQueue();
  queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
  queue_.Buttons(captured_ ? hostButtons_ : 0);
  UpdateTitle(false, true);
}

// While a replay runs its recording, the new recording holds nothing back:
// the events it played go in once, when the player's input begins or the
// game ends.
void DesktopBackend::RecordReplayed() {
  if (!recorder_ || replayRecorded_ || !watch_.Recording().Active()) return;
  replayRecorded_ = true;
  recorder_->Events(watch_.Played());
}

void DesktopBackend::FinishRecording() {
  if (!recorder_) return;
  RecordReplayed();
  recorder_->Finish(frame_);
}

void DesktopBackend::HandleEvent(PC& pc, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // the window's close button, Ctrl+C, termination
      pc.QuitRequested = true;
      Pausing(HostEvent::Quit);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      uint8_t bit = ModifierKeyBit(HostKeyOf(e.key.keysym.scancode));
      if (bit != 0) {
        heldModifiers_ = e.type == SDL_KEYDOWN ? static_cast<uint8_t>(heldModifiers_ | bit)
                                               : static_cast<uint8_t>(heldModifiers_ & ~bit);
        if (!frozen_) queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
      } else if (e.type == SDL_KEYDOWN) {
        HandleKeyDown(pc, e.key);
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (textScan_ != 0 && !frozen_) {
        for (const KeyStroke& k : TextStrokes(e.text.text, textScan_))
          queue_.Key(k);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      HandleMotion(e.motion);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!pause_.HadFocus) Capture();  // the mouse is the game's from the start
          Pausing(HostEvent::FocusGained);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:  // keys let go elsewhere are never seen here
          if (recorder_) recorder_->Flush();
          Release();
          heldModifiers_ = 0;
          if (!frozen_) queue_.Flags(0);
          Pausing(HostEvent::FocusLost);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Draw();
          break;
        default:
          break;
      }
      break;
    default:
      break;  // the timer's wake-up among them
  }
}

void DesktopBackend::FrameStart(PC& pc, uint32_t frame) {
  frame_ = frame;
  stepping_ = false;
  SDL_Event e;
  if (!watch_.Fast()) {
    while (SDL_PollEvent(&e))
      HandleEvent(pc, e);
    UpdateTitle(true);
    // Paused: no frame begins; the window answers and presents only when it
    // must. F6 lets one frame through, a seek the frames up to its target.
    while (frozen_ && !stepAsked_ && !watch_.Asked() && SDL_WaitEvent(&e))
      HandleEvent(pc, e);
    stepping_ = frozen_ && stepAsked_;
    stepAsked_ = false;
  } else if (frame % 1024 == 0) {
    // A long seek: the window answers, and the title tells how far it has come.
    while (SDL_PollEvent(&e))
      HandleEvent(pc, e);
    UpdateTitle(true, true);
  }
  if (watch_.Asked() && pause_.AtReplayEnd &&
      watch_.AskedFrame() != watch_.Recording().LastFrame()) {  // away from the end
    pause_.AtReplayEnd = false;
    Compose();
  }
  const bool wasFast = watch_.Fast();
  DeviceState before = DeviceState::Of(pc);
  ReplayWatch::Input in = watch_.StartFrame(pc, frame, Nanoseconds());
  if (watch_.Fast() != wasFast) UpdateHold();
  if (in.HandOver) HandOver();
  if (!in.Players) {
    queue_ = InputQueue();  // the player's input waits for the recording's end
    before = DeviceState::Of(pc);
  } else {
    std::vector<KeyStroke> keys = queue_.ApplyTo(pc);
    in.Keys.insert(in.Keys.end(), keys.begin(), keys.end());
  }
  if (!recorder_ || (!in.Players && !in.Esc)) return;
  if (!in.Players) {
    // The Esc that ends a replay: after what the recording played.
    RecordReplayed();
    in.Keys = {KeyStroke{0x1B, 0x01}};
  }
  recorder_->Frame(frame, before, DeviceState::Of(pc), in.Keys);
  recorder_->FlushIfDue(SteadyNs());
}

void DesktopBackend::FrameEnd(PC&, uint32_t frame) {
  const ReplayWatch::End end = watch_.EndFrame(frame);
  if (end.FastEnded) EndFastFrames(end.PcNs);
  if (end.RecordingEnded) Pausing(HostEvent::ReplayEnded);
}

// --- Time ---

void DesktopBackend::WaitForTick(PC& pc) {
  if (watch_.Fast()) {
    watch_.WaitForTick(pc);
    return;
  }
  const uint64_t seen = ticks_.load();
  while (ticks_.load() == seen) {
    // Paused: F6's frame gets the tick it waits for, and a frame the pause
    // caught in its wait is let finish, so that F6 shows the next frame and
    // a seek starts.
    if (frozen_ && (stepping_ || stepAsked_ || watch_.Asked()) && timer_.StepTick()) continue;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(pc, e);
  }
}

uint64_t DesktopBackend::Nanoseconds() {
  return watch_.Fast() ? watch_.FastNanoseconds() : timer_.PcNow();
}

TimeOfDay DesktopBackend::Clock() {
  return TimeOfDayAfter(startHundredths_, Nanoseconds());
}
