#include "platform/web/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/host_clock.h"
#include "platform/layout.h"
#include "platform/png_writer.h"
#include "platform/web/browser_keys.h"
#include "platform/web/indexed_png.h"

namespace {

// The canvas's 320 x 200 pixels, as the browser's RGBA bytes.
EM_JS(void, PutPicture, (const char* canvas, const uint32_t* rgba), {
  var c = document.querySelector(UTF8ToString(canvas));
  if (!c) return;
  var ctx = c.getContext('2d');
  if (!Module.screenImage) Module.screenImage = ctx.createImageData(320, 200);
  Module.screenImage.data.set(HEAPU8.subarray(rgba, rgba + 256000));
  ctx.putImageData(Module.screenImage, 0, 0);
});

// The size of the canvas's surroundings in device pixels, and the device pixel ratio.
EM_JS(double, AreaWidth, (const char* canvas), {
  var c = document.querySelector(UTF8ToString(canvas));
  return c && c.parentElement ? c.parentElement.clientWidth * (window.devicePixelRatio || 1) : 320;
});
EM_JS(double, AreaHeight, (const char* canvas), {
  var c = document.querySelector(UTF8ToString(canvas));
  return c && c.parentElement ? c.parentElement.clientHeight * (window.devicePixelRatio || 1) : 240;
});
EM_JS(double, PixelRatio, (), { return window.devicePixelRatio || 1; });

EM_JS(void, SetTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(bool, PageHasFocus, (), { return document.hasFocus(); });

EM_JS(void, RequestLock, (const char* canvas), {
  var c = document.querySelector(UTF8ToString(canvas));
  if (c && c.requestPointerLock) c.requestPointerLock();
});
EM_JS(void, ExitLock, (), {
  if (document.exitPointerLock && document.pointerLockElement) document.exitPointerLock();
});
EM_JS(void, ToggleFullscreen, (const char* canvas), {
  if (document.fullscreenElement) {
    document.exitFullscreen();
    return;
  }
  var c = document.querySelector(UTF8ToString(canvas));
  var area = c ? c.parentElement : null;
  if (area && area.requestFullscreen) area.requestFullscreen();
});
EM_JS(void, Download, (const uint8_t* data, int n, const char* name), {
  var blob = new Blob([HEAPU8.slice(data, data + n)], {
    type:
      'image/png'
  });
  var a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = UTF8ToString(name);
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(
      function() { URL.revokeObjectURL(a.href); }, 10000);
});

uint16_t ButtonBit(int browserButton) {
  switch (browserButton) {
    case 0:
      return 1;  // left
    case 2:
      return 2;  // right
    case 1:
      return 4;  // middle
    default:
      return 0;
  }
}

WebBackend& Of(void* user) {
  return *static_cast<WebBackend*>(user);
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* user) {
  return Of(user).KeyDown(e->code, e->key, e->shiftKey, e->ctrlKey, e->altKey, e->repeat);
}
EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void* user) {
  return Of(user).KeyUp(e->code);
}
EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* e, void* user) {
  Of(user).PointerDown(e->button, static_cast<double>(e->targetX), static_cast<double>(e->targetY));
  return true;
}
EM_BOOL OnMouseUp(int, const EmscriptenMouseEvent* e, void* user) {
  Of(user).PointerUp(e->button);
  return false;
}
EM_BOOL OnMouseMove(int, const EmscriptenMouseEvent* e, void* user) {
  Of(user).PointerMove(static_cast<double>(e->targetX), static_cast<double>(e->targetY),
                       static_cast<double>(e->movementX), static_cast<double>(e->movementY));
  return true;
}
EM_BOOL OnLockChange(int, const EmscriptenPointerlockChangeEvent* e, void* user) {
  Of(user).PointerLockChanged(e->isActive);
  return false;
}
EM_BOOL OnLockError(int, const void*, void* user) {
  Of(user).PointerLockRefused();
  return false;
}
// The page's own focus, not that of an element in it (a button, the canvas).
bool IsTheWindow(const EmscriptenFocusEvent* e) {
  return std::strcmp(e->nodeName, "#window") == 0;
}
EM_BOOL OnFocus(int, const EmscriptenFocusEvent* e, void* user) {
  if (IsTheWindow(e)) Of(user).FocusGained();
  return false;
}
EM_BOOL OnBlur(int, const EmscriptenFocusEvent* e, void* user) {
  if (IsTheWindow(e)) Of(user).FocusLost();
  return false;
}
EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
  Of(user).Fit();
  return false;
}
EM_BOOL OnFullscreen(int, const EmscriptenFullscreenChangeEvent*, void* user) {
  Of(user).Fit();
  return false;
}

const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;
const char* const kDocument = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;

}  // namespace

void ShowPicture(const char* canvas, const RgbPicture& picture) {
  static std::array<uint32_t, PictureWidth * PictureHeight> rgba;
  for (size_t i = 0; i < picture.size(); ++i) {  // the browser's bytes: R, G, B, A
    const uint32_t p = picture[i];
    rgba[i] = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
  }
  PutPicture(canvas, rgba.data());
}

void DrawScreen(const char* canvas, const Page& screen, const ColourTable& colours) {
  static RgbPicture picture;
  ScreenToRgb(screen, colours, picture);
  ShowPicture(canvas, picture);
}

PictureRect FitCanvas(const char* canvas, double& ratio) {
  ratio = PixelRatio();
  const int scale =
      FittingScale(static_cast<int>(AreaWidth(canvas)), static_cast<int>(AreaHeight(canvas)), true);
  const PictureRect size = ScaledPicture(scale, true);
  emscripten_set_element_css_size(canvas, size.W / ratio, size.H / ratio);
  return size;
}

WebBackend::WebBackend(const char* canvas) : canvas_(canvas), pacer_(emscripten_get_now()) {
  emscripten_set_keydown_callback(kWindow, this, true, OnKeyDown);
  emscripten_set_keyup_callback(kWindow, this, true, OnKeyUp);
  emscripten_set_mousedown_callback(canvas_, this, true, OnMouseDown);
  emscripten_set_mouseup_callback(kDocument, this, true, OnMouseUp);
  emscripten_set_mousemove_callback(canvas_, this, true, OnMouseMove);
  emscripten_set_pointerlockchange_callback(kDocument, this, true, OnLockChange);
  emscripten_set_pointerlockerror_callback(kDocument, this, true, OnLockError);
  emscripten_set_focus_callback(kWindow, this, true, OnFocus);
  emscripten_set_blur_callback(kWindow, this, true, OnBlur);
  emscripten_set_resize_callback(kWindow, this, true, OnResize);
  emscripten_set_fullscreenchange_callback(kDocument, this, true, OnFullscreen);
  Fit();
  if (PageHasFocus()) FocusGained();
  UpdateTitle(false);
}

WebBackend::~WebBackend() {
  emscripten_set_keydown_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_keyup_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(kDocument, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_pointerlockchange_callback(kDocument, nullptr, true, nullptr);
  emscripten_set_pointerlockerror_callback(kDocument, nullptr, true, nullptr);
  emscripten_set_focus_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_blur_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_resize_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_fullscreenchange_callback(kDocument, nullptr, true, nullptr);
  ExitLock();
}

// --- The loop ---

void WebBackend::RunDueFrames(PC& pc, const std::function<bool()>& runFrame) {
  pc_ = &pc;
  if (!frozen_) {  // paused: no ticks, no frames
    for (uint64_t n = pacer_.TicksToDeliver(emscripten_get_now()); n > 0; --n)
      pc.DeliverTick();
    for (int i = 0; i < 2 && !frozen_ && pacer_.FrameMayStart(emscripten_get_now()); ++i) {
      if (!runFrame()) break;
    }
  }
  UpdateTitle(true);
  if (dirty_) Draw();
}

// --- The screen ---

void WebBackend::VideoModeChanged(PC& pc, uint8_t) {
  pc_ = &pc;
  Draw();  // black in either mode: mode 13h starts with cleared memory, text mode shows nothing
}

void WebBackend::Present(PC& pc) {
  pc_ = &pc;
  dirty_ = true;
}

// The last screen, with what the host shows over it; the game's own pages
// and display memory never hold the host's pictures.
void WebBackend::Draw() {
  dirty_ = false;
  if (!pc_) return;
  if (pc_->VideoMode() == VideoModeGraphics) {
    ScreenToRgb(pc_->DisplayMemory(), pc_->Colours(), picture_);
  } else {  // text mode shows nothing
    picture_.fill(Rgb(0, 0, 0));
  }
  DrawPauseOverlay(pause_, picture_);
  ShowPicture(canvas_, picture_);
}

void WebBackend::Fit() {
  shown_ = FitCanvas(canvas_, ratio_);
}

void WebBackend::Screenshot() {
  if (!pc_ || pc_->VideoMode() != VideoModeGraphics) return;
  std::vector<uint8_t> png = IndexedPngBytes(pc_->DisplayMemory(), pc_->Colours());
  char name[32];
  std::snprintf(name, sizeof name, "kestrom-%04d.png", nextScreenshot_++);
  Download(png.data(), static_cast<int>(png.size()), name);
}

// --- Input ---

bool WebBackend::KeyDown(const char* code, const char* key, bool shift, bool ctrl, bool alt,
                         bool repeat) {
  const HostKey position = HostKeyByCode(code);
  uint8_t bit = ModifierKeyBit(position);
  if (bit != 0) {
    heldModifiers_ = static_cast<uint8_t>(heldModifiers_ | bit);
    if (!frozen_) queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
    return true;  // Alt must not open the browser's menu
  }
  BrowserKeyPress press = TranslateBrowserKeyDown(code, key, shift, ctrl, alt);
  const HostEvent event = KeyEventOf(press.Action, position == HostKey::Escape);
  // A held key repeats: it neither toggles the pause nor closes the card.
  const bool pauseKey = event == HostEvent::PauseKey || event == HostEvent::HelpKey;
  if (repeat && (pauseKey || Frozen(pause_))) return press.Action != KeyAction::Nothing;
  if (!Pausing(event)) return true;  // pausing took it
  switch (press.Action) {
    case KeyAction::Nothing:
      return false;  // the browser's, then
    case KeyAction::Stroke:
    case KeyAction::AwaitText:
      for (const KeyStroke& k : press.Strokes)
        queue_.Key(k);
      return true;
    case KeyAction::ToggleFullscreen:
      if (!repeat) ToggleFullscreen(canvas_);
      return true;
    case KeyAction::Screenshot:
    case KeyAction::ToggleGif:  // the page has no GIFs: a screenshot, as before
      if (!repeat) Screenshot();
      return true;
    case KeyAction::ReleaseMouse:
      ExitLock();
      return true;
    case KeyAction::ShowHelp:
    case KeyAction::TogglePause:
      return true;  // taken by Pausing
    case KeyAction::StepFrame:
    case KeyAction::Slower:
    case KeyAction::Faster:
      return true;  // the window's; the page keeps them from the game and the browser
  }
  return false;
}

bool WebBackend::KeyUp(const char* code) {
  uint8_t bit = ModifierKeyBit(HostKeyByCode(code));
  if (bit == 0) return false;
  heldModifiers_ = static_cast<uint8_t>(heldModifiers_ & ~bit);
  if (!frozen_) queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
  return true;
}

void WebBackend::PointerDown(int button, double x, double y) {
  uint16_t bit = ButtonBit(button);
  if (bit == 0) return;
  if (!Pausing(HostEvent::Click)) {  // it closed the help card, or the game is paused
    swallowedButtons_ |= bit;
    return;
  }
  if (!locked_ && !lockRefused_) {  // a click locks the pointer, and only that
    RequestLock(canvas_);
    swallowedButtons_ |= bit;
    PointerMove(x, y, 0, 0);
    return;
  }
  hostButtons_ = static_cast<uint16_t>(hostButtons_ | bit);
  if (!frozen_) queue_.Buttons(hostButtons_);
}

void WebBackend::PointerUp(int button) {
  uint16_t bit = ButtonBit(button);
  if ((swallowedButtons_ & bit) != 0) {
    swallowedButtons_ = static_cast<uint16_t>(swallowedButtons_ & ~bit);
    return;
  }
  if ((hostButtons_ & bit) == 0) return;
  hostButtons_ = static_cast<uint16_t>(hostButtons_ & ~bit);
  if (!frozen_) queue_.Buttons(hostButtons_);
}

void WebBackend::PointerMove(double x, double y, double dx, double dy) {
  if (frozen_) return;
  if (locked_) {  // in CSS pixels, as the browser reports the motion
    MouseMotion::Step s = motion_.Move(static_cast<int>(dx), static_cast<int>(dy),
                                       static_cast<int>(shown_.W / ratio_ + 0.5),
                                       static_cast<int>(shown_.H / ratio_ + 0.5));
    queue_.Motion(s.Dx, s.Dy);
    return;
  }
  // The spot under the pointer, in the canvas's device pixels.
  if (std::optional<DriverSpot> spot =
          SpotUnder(shown_, static_cast<int>(x * ratio_), static_cast<int>(y * ratio_)))
    queue_.Place(spot->X, spot->Y);
}

void WebBackend::PointerLockChanged(bool locked) {
  if (locked == locked_) return;
  locked_ = locked;
  motion_.Reset();
  if (!locked) Release();
}

void WebBackend::PointerLockRefused() {
  lockRefused_ = true;
  swallowedButtons_ = 0;
}

void WebBackend::Release() {
  hostButtons_ = 0;
  if (!frozen_) queue_.Buttons(0);
}

void WebBackend::FocusGained() {
  Pausing(HostEvent::FocusGained);
}

void WebBackend::FocusLost() {  // keys let go elsewhere are never seen here
  ExitLock();
  Release();
  heldModifiers_ = 0;
  if (!frozen_) queue_.Flags(0);
  Pausing(HostEvent::FocusLost);
}

bool WebBackend::Pausing(HostEvent e) {
  const PauseState before = pause_;
  const bool passes = PauseOnEvent(pause_, e);
  const bool frozen = Frozen(pause_);
  if (frozen != frozen_) {
    frozen_ = frozen;
    pacer_.Hold(frozen, emscripten_get_now());
    if (frozen) {  // the page needs no frame callbacks: events wake it
      emscripten_pause_main_loop();
    } else {
      emscripten_resume_main_loop();
      // What changed meanwhile reaches the game now.
      queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
      queue_.Buttons(hostButtons_);
    }
  }
  if (pause_.Paused != before.Paused || pause_.HelpShown != before.HelpShown) {
    Draw();
    UpdateTitle(false);
  }
  return passes;
}

// The counts at most once a second; the title only when its text changes.
void WebBackend::UpdateTitle(bool recount) {
  if (title_.Update(recount ? crafts_ : nullptr, pacer_.Nanoseconds(emscripten_get_now()),
                    Frozen(pause_), !pause_.HelpSeen))
    SetTitle(title_.Text().c_str());
}

void WebBackend::FrameStart(PC& pc, uint32_t) {
  queue_.ApplyTo(pc);
}

void WebBackend::FrameEnd(PC&, uint32_t) {}

// --- Time ---

void WebBackend::WaitForTick(PC& pc) {
  pacer_.TakeNextTick(emscripten_get_now());
  pc.DeliverTick();
}

uint64_t WebBackend::Nanoseconds() {
  return pacer_.Nanoseconds(emscripten_get_now());
}

TimeOfDay WebBackend::Clock() {
  return HostTimeOfDay();
}
