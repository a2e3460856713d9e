#include "platform/web/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>

#include "platform/host_clock.h"
#include "platform/layout.h"
#include "platform/png_writer.h"
#include "platform/web/browser_keys.h"
#include "platform/web/indexed_png.h"

namespace {

// The canvas's 320 x 200 pixels, as the browser's RGBA bytes.
EM_JS(void, PutScreen, (const char* canvas, const uint32_t* rgba), {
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
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
  Of(user).FocusLost();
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

void DrawScreen(const char* canvas, const Page& screen, const ColourTable& dac) {
  static std::array<uint32_t, 64000> rgba;
  std::array<uint32_t, 256> colours;
  for (size_t i = 0; i < colours.size(); ++i) {  // the browser's bytes: R, G, B, A
    colours[i] = 0xFF000000u | static_cast<uint32_t>(WidenColour(dac[i * 3 + 2] & 0x3F) << 16) |
                 static_cast<uint32_t>(WidenColour(dac[i * 3 + 1] & 0x3F) << 8) |
                 WidenColour(dac[i * 3] & 0x3F);
  }
  for (size_t i = 0; i < screen.size(); ++i)
    rgba[i] = colours[screen[i]];
  PutScreen(canvas, rgba.data());
}

WebBackend::WebBackend(const char* canvas) : canvas_(canvas), pacer_(emscripten_get_now()) {
  emscripten_set_keydown_callback(kWindow, this, true, OnKeyDown);
  emscripten_set_keyup_callback(kWindow, this, true, OnKeyUp);
  emscripten_set_mousedown_callback(canvas_, this, true, OnMouseDown);
  emscripten_set_mouseup_callback(kDocument, this, true, OnMouseUp);
  emscripten_set_mousemove_callback(canvas_, this, true, OnMouseMove);
  emscripten_set_pointerlockchange_callback(kDocument, this, true, OnLockChange);
  emscripten_set_pointerlockerror_callback(kDocument, this, true, OnLockError);
  emscripten_set_blur_callback(kWindow, this, true, OnBlur);
  emscripten_set_resize_callback(kWindow, this, true, OnResize);
  emscripten_set_fullscreenchange_callback(kDocument, this, true, OnFullscreen);
  Fit();
}

WebBackend::~WebBackend() {
  emscripten_set_keydown_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_keyup_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_mousedown_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_mouseup_callback(kDocument, nullptr, true, nullptr);
  emscripten_set_mousemove_callback(canvas_, nullptr, true, nullptr);
  emscripten_set_pointerlockchange_callback(kDocument, nullptr, true, nullptr);
  emscripten_set_pointerlockerror_callback(kDocument, nullptr, true, nullptr);
  emscripten_set_blur_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_resize_callback(kWindow, nullptr, true, nullptr);
  emscripten_set_fullscreenchange_callback(kDocument, nullptr, true, nullptr);
  ExitLock();
}

// --- The loop ---

void WebBackend::RunDueFrames(PC& pc, const std::function<bool()>& runFrame) {
  pc_ = &pc;
  for (uint64_t n = pacer_.TicksToDeliver(emscripten_get_now()); n > 0; --n)
    pc.DeliverTick();
  for (int i = 0; i < 2 && pacer_.FrameMayStart(emscripten_get_now()); ++i) {
    if (!runFrame()) break;
  }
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

void WebBackend::Draw() {
  dirty_ = false;
  if (!pc_) return;
  if (pc_->VideoMode() == VideoModeGraphics) {
    DrawScreen(canvas_, pc_->DisplayMemory(), pc_->Colours());
  } else {
    static const Page black{};
    DrawScreen(canvas_, black, ColourTable{});
  }
}

void WebBackend::Fit() {
  const double ratio = PixelRatio();
  const int scale = FittingScale(static_cast<int>(AreaWidth(canvas_)),
                                 static_cast<int>(AreaHeight(canvas_)), true);
  PictureRect size = ScaledPicture(scale, true);
  cssW_ = size.W / ratio;
  cssH_ = size.H / ratio;
  emscripten_set_element_css_size(canvas_, cssW_, cssH_);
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
  uint8_t bit = ModifierKeyBit(HostKeyByCode(code));
  if (bit != 0) {
    heldModifiers_ = static_cast<uint8_t>(heldModifiers_ | bit);
    queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
    return true;  // Alt must not open the browser's menu
  }
  BrowserKeyPress press = TranslateBrowserKeyDown(code, key, shift, ctrl, alt);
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
      if (!repeat) Screenshot();
      return true;
    case KeyAction::ReleaseMouse:
      ExitLock();
      return true;
    case KeyAction::ShowHelp:
    case KeyAction::TogglePause:
      return true;  // host keys: never the game's
  }
  return false;
}

bool WebBackend::KeyUp(const char* code) {
  uint8_t bit = ModifierKeyBit(HostKeyByCode(code));
  if (bit == 0) return false;
  heldModifiers_ = static_cast<uint8_t>(heldModifiers_ & ~bit);
  queue_.Flags(FlagsOfModifierKeys(heldModifiers_));
  return true;
}

void WebBackend::PointerDown(int button, double x, double y) {
  uint16_t bit = ButtonBit(button);
  if (bit == 0) return;
  if (!locked_ && !lockRefused_) {  // a click locks the pointer, and only that
    RequestLock(canvas_);
    swallowedButtons_ |= bit;
    PointerMove(x, y, 0, 0);
    return;
  }
  hostButtons_ = static_cast<uint16_t>(hostButtons_ | bit);
  queue_.Buttons(hostButtons_);
}

void WebBackend::PointerUp(int button) {
  uint16_t bit = ButtonBit(button);
  if ((swallowedButtons_ & bit) != 0) {
    swallowedButtons_ = static_cast<uint16_t>(swallowedButtons_ & ~bit);
    return;
  }
  if ((hostButtons_ & bit) == 0) return;
  hostButtons_ = static_cast<uint16_t>(hostButtons_ & ~bit);
  queue_.Buttons(hostButtons_);
}

void WebBackend::PointerMove(double x, double y, double dx, double dy) {
  if (locked_) {
    MouseMotion::Step s =
        motion_.Move(static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(cssW_ + 0.5),
                     static_cast<int>(cssH_ + 0.5));
    queue_.Motion(s.Dx, s.Dy);
    return;
  }
  // The place under the pointer, in the driver's doubled columns.
  int column = std::clamp(static_cast<int>(x * 320 / cssW_), 0, 319);
  int row = std::clamp(static_cast<int>(y * 200 / cssH_), 0, 199);
  queue_.Place(column * 2, row);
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
  queue_.Buttons(0);
}

void WebBackend::FocusLost() {  // keys let go elsewhere are never seen here
  ExitLock();
  Release();
  heldModifiers_ = 0;
  queue_.Flags(0);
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
