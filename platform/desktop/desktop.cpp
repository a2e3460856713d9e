/*
 * Runs the game in an SDL window: Run feeds SDL's events to a HostSession, lets it advance, and
 * sleeps until its next due time or the next event. Pictures reach the window in one of two ways
 * chosen in OpenWindow, a WindowScaler or a renderer with one streaming texture, and Show tests
 * for the scaler first. The window comes and goes with OpenPicture, while the title, the
 * fullscreen state and the session pointer outlive it. Screenshots and GIFs leave their outcome in
 * LastFile. Mouse capture belongs to an open window, so CloseWindow gives it up before destroying
 * anything.
 */
#include "platform/desktop/desktop.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/desktop/keys.h"
#include "platform/desktop/window_icon.h"
#include "platform/files/png_writer.h"

// A steady clock is not moved by changes of the system time. Its zero point is arbitrary, so only
// differences and comparisons between these values mean something.
uint64_t SteadyNs() {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

namespace {

// SDL numbers the buttons left 1, middle 2, right 3, so shifting by the number would swap the
// middle and right bits. Further buttons give 0, no bit at all.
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
  // Comparing six characters also catches the OpenGL ES renderers, whose names start the same way.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // Looked up at run time, so the program need not link to a GL library. glGetString answers for
  // the current context, so this is asked right after the renderer is made.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  // An OpenGL that does not tell its name is taken to be a real GPU and kept.
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") ||
         std::strstr(text, "swrast");
}

}  // namespace

// Opens no window yet. The hints are set here so that they are in place before OpenWindow creates
// anything.
DesktopWindow::DesktopWindow(const DesktopSettings& settings, std::filesystem::path playerDir)
    : settings_(settings),
      playerDir_(std::move(playerDir)),
      fullscreen_(settings.Fullscreen),
      presented_(std::make_unique<RgbPicture>()) {
  presented_->fill(Rgb(0, 0, 0));
  // Our own arithmetic turns host motion into game motion.
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
  // While the mouse is captured, Alt and the like are the game's, not the desktop's.
  SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
  // SDL reads this when a texture is created, so it has to be set before OpenWindow; enlarged
  // pixels then keep hard edges.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // Fullscreen stays when the focus goes elsewhere (the game pauses instead).
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

DesktopWindow::~DesktopWindow() {
  CloseWindow();
}

// --- The loop ---

void DesktopWindow::Run(HostSession& session) {
  // Borrowed for the length of this call and cleared at its end, so that Release and
  // ToggleFullscreen do not call a session that may be gone, as when the destructor closes the
  // window.
  session_ = &session;
  SDL_Event e;
  for (;;) {
    // The queue is emptied before the session advances, so a frame sees all input that came before
    // it.
    while (SDL_PollEvent(&e))
      HandleEvent(e);
    if (!session.Advance(SteadyNs())) break;
    // Read anew because Advance takes time itself; measured from the older time, the wait below
    // would be too long.
    const uint64_t now = SteadyNs();
    audio_.Idle(now);
    // The session's next frame, or the silenced sound's closing, wakes the loop.
    std::optional<uint64_t> due = session.WakeAt();
    if (const std::optional<uint64_t> close = audio_.CloseAt())
      due = std::min(due.value_or(*close), *close);
    if (!due) {  // paused: only an event wakes the session
      if (SDL_WaitEvent(&e)) HandleEvent(e);
      continue;
    }
    // Already due: go round at once. The events are still polled at the top, so a late game stays
    // responsive.
    if (*due <= now) continue;
    // Rounded up to whole milliseconds: 16,600,000 ns gives 17, and 400,000 ns gives 1. Rounding
    // down would give waits of 0 and spin through the last fraction. The cap of one second also
    // keeps the value within an int.
    const uint64_t ms = std::min<uint64_t>((*due - now + 999999) / 1000000, 1000);
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms))) HandleEvent(e);
  }
  session_ = nullptr;
}

void DesktopWindow::HandleEvent(const SDL_Event& e) {
  // session_ is set only while Run is at work, so events may be handled only from there.
  HostSession& s = *session_;
  switch (e.type) {
    case SDL_QUIT:  // the window's close button, Ctrl+C, termination
      s.Quit();
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = e.key.keysym;
      // The session gets both the physical key and its translation under the current layout and
      // modifiers. Repeats are passed on, marked as such.
      s.KeyDown(PressOf(HostKeyOf(k.scancode), TranslateSdlKeyDown(k.scancode, k.sym, k.mod),
                        e.key.repeat != 0));
      break;
    }
    case SDL_KEYUP:
      // A release is named by the physical key alone, so it matches its press even if a modifier
      // changed in between.
      s.KeyUp(HostKeyOf(e.key.keysym.scancode));
      break;
    case SDL_TEXTINPUT:
      s.Text(e.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
      s.ButtonDown(ButtonBit(e.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      s.ButtonUp(ButtonBit(e.button.button));
      break;
    case SDL_MOUSEMOTION: {
      // Motion can still be in the queue after the window was closed.
      if (!window_) break;
      const PictureRect shown = ShownInWindow();
      // While captured only the relative motion counts, sent with the picture's size so that it
      // can be scaled. Otherwise the position counts, and a pointer beside the picture moves
      // nothing.
      if (captured_) {
        s.PointerMotion(e.motion.xrel, e.motion.yrel, shown.W, shown.H);
      } else if (std::optional<DriverSpot> spot = SpotUnder(shown, e.motion.x, e.motion.y)) {
        s.PointerAt(spot->X, spot->Y);  // the host pointer shows where the game's cursor is
      }
      break;
    }
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          s.FocusGained();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          s.FocusLost();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          s.Redraw();
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// --- The screen ---

bool DesktopWindow::OpenPicture(bool graphics) {
  if (!graphics) {
    CloseWindow();
    return true;
  }
  if (window_) return true;
  OpenWindow();
  // A window counts as open only with a way to draw: the scaler, or renderer and texture together.
  // Anything less is torn down, so later calls can rely on window_ alone. The SDL error is printed
  // first, as closing could replace it.
  if (!window_ || (!scaler_ && (!renderer_ || !texture_))) {
    std::cerr << "kestrom: cannot open the window: " << SDL_GetError() << "\n";
    CloseWindow();
    return false;
  }
  return true;
}

void DesktopWindow::OpenWindow() {
  int scale = settings_.Scale;
  SDL_Rect usable;
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  // A scale of 0 asks for one chosen from the desktop's size, or 2 when that is unknown.
  if (scale == 0) {
    scale = known ? FittingScale(usable.w, usable.h, settings_.Aspect) : 2;
  } else if (known && ScaleThatFits(scale, usable.w, usable.h, settings_.Aspect) < scale) {
    // A requested scale is only ever lowered. When the desktop's size is unknown it is taken as it
    // stands.
    scale = ScaleThatFits(scale, usable.w, usable.h, settings_.Aspect);
    std::cerr << "kestrom: scale " << settings_.Scale << " is larger than the desktop (" << usable.w
              << " x " << usable.h << ") allows; using " << scale << "\n";
  }
  PictureRect size = ScaledPicture(scale, settings_.Aspect);
  // Uses fullscreen_ and not the setting, so a window opened again keeps the state the player last
  // switched to.
  Uint32 flags = SDL_WINDOW_RESIZABLE | (fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.W,
                             size.H, flags);
  if (!window_) return;
  SetWindowIcon(window_);
  PictureRect smallest = ScaledPicture(1, settings_.Aspect);
  SDL_SetWindowMinimumSize(window_, smallest.W, smallest.H);
  // No vsync: the game's timer paces the frames.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // Two reasons to drop the renderer: OpenGL on the CPU, unless SDL_RENDER_DRIVER names a driver,
  // or a software renderer where our own scaling is wanted. The second holds even when that
  // variable is set.
  if (renderer_ && ((!std::getenv("SDL_RENDER_DRIVER") && GlDrawsOnTheCpu(renderer_)) ||
                    (settings_.OwnScaling && SoftwareRenderer(renderer_)))) {
    // Has to go before another way of drawing is set up, since SDL allows a window one renderer.
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (!renderer_) {
    // Straight into the window's own memory, not through a GL again, and
    // scaled by our own loop rather than SDL's general one where it can.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (settings_.OwnScaling) scaler_ = WindowScaler::For(window_);
    // With a scaler, renderer_ and texture_ stay null, which OpenPicture accepts.
    if (scaler_) return;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) return;
  // Holds the unscaled screen, and Draw enlarges it. Streaming, because Show rewrites it for each
  // picture; ARGB8888 fits the 32-bit pixels that are copied in unchanged.
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
}

// The order matters: Release still needs the window, and the texture goes before its renderer
// because SDL frees a renderer's textures with it. The null pointers let a second call pass
// without effect and let OpenPicture open a new window.
void DesktopWindow::CloseWindow() {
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

void DesktopWindow::Show(const Page& screen, const ColourTable& colours,
                         const RgbPicture* overlaid) {
  if (scaler_) {
    if (overlaid) return scaler_->PresentPicture(*overlaid, settings_.Aspect);
    return scaler_->PresentScreen(screen, colours, settings_.Aspect);
  }
  if (!texture_) return;
  // An overlaid picture replaces the screen whole, so screen and colours are then not read.
  const RgbPicture* picture = overlaid;
  if (!picture) {
    ScreenToRgb(screen, colours, *presented_);
    picture = presented_.get();
  }
  void* pixels = nullptr;
  int pitch = 0;
  // If the texture cannot be locked this picture is skipped and the last one stays in the window.
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  // Copied row by row because the texture's rows may be longer than the picture's: 320 pixels take
  // 1280 bytes, but pitch may be more.
  for (size_t y = 0; y < PictureHeight; ++y) {
    std::memcpy(static_cast<uint8_t*>(pixels) + y * pitch, picture->data() + y * PictureWidth,
                PictureWidth * sizeof(uint32_t));
  }
  SDL_UnlockTexture(texture_);
  Draw();
}

void DesktopWindow::Draw() {
  int w = 0;
  int h = 0;
  // The size in pixels of the output, which on a high-density display can be larger than the
  // window size that ShownInWindow uses for the mouse.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const PictureRect picture = FitPicture(w, h, settings_.Aspect);
  SDL_Rect target{picture.X, picture.Y, picture.W, picture.H};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Blackens the bars around the picture, and is needed each time because SDL does not promise
  // what the back buffer holds after a present.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void DesktopWindow::SetTitle(const std::string& title) {
  // Kept even without a window, as OpenWindow gives it to the next one.
  title_ = title;
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

void DesktopWindow::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (session_) session_->Redraw();
}

FileResult DesktopWindow::SavePng(const std::string& name, const Page& screen,
                                  const ColourTable& colours) {
  const std::filesystem::path path = playerDir_ / name;
  // Cleared so that an old error is not reported as the reason for this failure.
  errno = 0;
  // The "x" makes the call fail when the file exists, so a screenshot never overwrites another.
  // Exists is returned with LastFile untouched.
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (!file && errno == EEXIST) return FileResult::Exists;
  bool written = file && WriteIndexedPng(file, screen, colours);
  // Closing writes out what is still buffered, so a full disk may show only here.
  if (file && std::fclose(file) != 0) written = false;
  LastFile = FileReportOn(path.string());
  if (!written) {
    LastFile.Failed = true;
    // A failure that set no errno is reported as a general input/output error.
    LastFile.Reason = std::strerror(errno != 0 ? errno : EIO);
    // Removes the half-written file, but only if this call created it.
    if (file) std::remove(path.c_str());
    return FileResult::Failed;
  }
  return FileResult::Written;
}

FileResult DesktopWindow::StartGif(const std::string& name) {
  const std::filesystem::path path = playerDir_ / name;
  LastFile = FileReportOn(path.string());
  if (gif_.Open(path.string(), 1, false)) return FileResult::Written;
  // errno is read straight after the failed Open, before another call can change it.
  if (errno == EEXIST) return FileResult::Exists;
  LastFile.Failed = true;
  LastFile.Reason = gif_.Reason();
  return FileResult::Failed;
}

void DesktopWindow::AddGifFrame(const Page& screen, const ColourTable& colours) {
  // A failed frame ends the recording. StopGif then finds nothing open and returns early, so the
  // reason noted here is not overwritten.
  if (gif_.IsOpen() && !gif_.Add(screen, colours)) {
    LastFile.Failed = true;
    LastFile.Reason = gif_.Reason();
    gif_.Close();
  }
}

void DesktopWindow::StopGif() {
  if (!gif_.IsOpen()) return;
  // The count is taken while the GIF is still open, and goes into the report even if closing
  // fails.
  const uint32_t pictures = gif_.Pictures();
  LastFile = FileReportOn(gif_.Path());
  LastFile.Frames = pictures;
  if (!gif_.Close()) {
    LastFile.Failed = true;
    LastFile.Reason = gif_.Reason();
  }
}

// --- The mouse ---

PictureRect DesktopWindow::ShownInWindow() {
  int w = 0;
  int h = 0;
  // Measured in window units, the same as the mouse events' coordinates, so that SpotUnder can
  // compare the two.
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return FitPicture(w, h, settings_.Aspect);
}

void DesktopWindow::Capture(bool on) {
  if (!on) return Release();
  if (!window_ || captured_) return;
  // The game's cursor starts from where the host pointer is, when that is over the picture.
  int x = 0;
  int y = 0;
  int wx = 0;
  int wy = 0;
  // The pointer's place is given on the desktop and SpotUnder wants it within the window: at x 500
  // with the window at 300 it is 200. It is read before relative mode begins, which hides the
  // pointer. session_ must be set, so capture only while Run is at work.
  SDL_GetGlobalMouseState(&x, &y);
  SDL_GetWindowPosition(window_, &wx, &wy);
  if (std::optional<DriverSpot> spot = SpotUnder(ShownInWindow(), x - wx, y - wy))
    session_->PointerAt(spot->X, spot->Y);
  SDL_SetWindowGrab(window_, SDL_TRUE);
  SDL_SetRelativeMouseMode(SDL_TRUE);
  captured_ = true;
  session_->CaptureChanged(true);
}

void DesktopWindow::Release() {
  // The session hears of the end once for each capture. captured_ is cleared before the call, so
  // the session finds the new state if it asks back.
  if (!captured_) return;
  SDL_SetRelativeMouseMode(SDL_FALSE);
  if (window_) SDL_SetWindowGrab(window_, SDL_FALSE);
  captured_ = false;
  if (session_) session_->CaptureChanged(false);
}

// Ctrl+F10: the host pointer comes back where the game's cursor is.
void DesktopWindow::ReleaseAt(int driverX, int driverY) {
  if (!window_) return;
  // The way back from SpotUnder, from the game's coordinates to the window's. Only the pointer
  // moves here; ending the capture is left to Release.
  const DriverSpot at = HostPixelOf(ShownInWindow(), DriverSpot{driverX, driverY});
  SDL_WarpMouseInWindow(window_, at.X, at.Y);
}
