#include "platform/web/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/session/layout.h"
#include "platform/web/browser_keys.h"
#include "platform/web/indexed_png.h"

namespace {

// Rows first to last of the canvas's 320 x 200 pixels, as the browser's RGBA
// bytes; the browser's compositor scales the canvas (CSS: pixelated). Where
// the browser can, the canvas is drawn offscreen (Module.screens[canvas].ctx):
// its pictures then go to the compositor by themselves, without a frame of the
// page's own for each, which is most of what a picture costs the browser.
EM_JS(void, PutPicture, (const char* canvas, const uint32_t* rgba, int first, int last), {
  var name = UTF8ToString(canvas);
  var screens = Module.screens || (Module.screens = {});
  var s = screens[name];
  if (!s) {
    var c = document.querySelector(name);
    if (!c) return;
    // Opaque: the compositor copies the picture instead of blending it over the page.
    var ctx = (c.transferControlToOffscreen ? c.transferControlToOffscreen() : c).getContext('2d', {
      alpha : false
    });
    s = screens[name] = {ctx : ctx, image : ctx.createImageData(320, 200)};
  }
  s.image.data.set(HEAPU8.subarray(rgba + first * 1280, rgba + (last + 1) * 1280), first * 1280);
  s.ctx.putImageData(s.image, 0, 0, 0, first, 320, last - first + 1);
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

// The page's sound player (kestrom.html), when the page has one: the pairs of
// a call's frames, and whether any of them is heard (a long silence lets the
// player sleep).
EM_JS(void, PageSound, (const int16_t* pairs, int count, bool audible), {
  if (Module.kestromAudio) Module.kestromAudio.play(HEAP16, pairs >> 1, count, audible);
});
EM_JS(void, PageSilence, (), {
  if (Module.kestromAudio) Module.kestromAudio.clear();
});
// No frames come until an event: the player may sleep as soon as it has played its queue.
EM_JS(void, PageSoundStands, (), {
  if (Module.kestromAudio) Module.kestromAudio.stand();
});
// (JavaScript's != here: clang-format reads the strict !== as C++ and splits it.)
EM_JS(bool, StoredSoundOn, (), {
  try {
    return localStorage.getItem("kestrom.sound") != "0";
  } catch (e) {
    return true;
  }
});
EM_JS(void, StoreSoundOn, (bool on), {
  try {
    localStorage.setItem("kestrom.sound", on ? "1" : "0");
  } catch (e) {
  }
});

EM_JS(void, SetPageTitle, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(bool, PageHasFocus, (), { return document.hasFocus(); });

// False where the browser has no pointer lock.
EM_JS(bool, RequestLock, (const char* canvas), {
  var c = document.querySelector(UTF8ToString(canvas));
  if (!c || !c.requestPointerLock) return false;
  var asked = c.requestPointerLock();
  if (asked && asked.catch) asked.catch(function(){});  // refusals come as pointerlockerror
  return true;
});
EM_JS(void, ExitLock, (), {
  if (document.exitPointerLock && document.pointerLockElement) document.exitPointerLock();
});
EM_JS(void, ToggleAreaFullscreen, (const char* canvas), {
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

WebPage& Of(void* user) {
  return *static_cast<WebPage*>(user);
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

namespace {

// What the canvas holds, as the browser's RGBA bytes (R, G, B, A in memory),
// and what it was drawn from: a picture with the host's pictures over the
// screen (ShowPicture), or a screen through its colours (DrawScreen). Only the
// rows that differ from what was drawn before are converted and put again:
// most of a battle's rows stay as they were from one picture to the next.
struct CanvasPicture {
  std::array<uint32_t, PictureWidth * PictureHeight> Rgba{};
  const char* Canvas = nullptr;  // the canvas the rows were last put into
  enum class From { Nothing, Picture, Screen } Source = From::Nothing;
  RgbPicture Picture{};
  Page Screen{};
  std::array<uint32_t, 256> Colours{};
};

CanvasPicture& Shown() {
  static CanvasPicture shown;
  return shown;
}

uint32_t BrowserBytes(uint32_t rgb) {  // 0xAARRGGBB to the bytes R, G, B, A
  return (rgb & 0xFF00FF00u) | (rgb >> 16 & 0xFFu) | (rgb & 0xFFu) << 16;
}

template <typename T>
bool SameRow(const T* a, const T* b) {
  for (int x = 0; x < PictureWidth; ++x) {
    if (a[x] != b[x]) return false;
  }
  return true;
}

// Converts the rows of source that differ from kept (every row when all),
// keeps them, and puts them into the canvas.
template <typename Pixels, typename Convert>
void PutChangedRows(const char* canvas, bool all, const Pixels& source, Pixels& kept,
                    Convert convert) {
  CanvasPicture& shown = Shown();
  int first = PictureHeight;
  int last = -1;
  for (int y = 0; y < PictureHeight; ++y) {
    const size_t row = static_cast<size_t>(y) * PictureWidth;
    if (!all && SameRow(&source[row], &kept[row])) continue;
    for (size_t i = row; i < row + PictureWidth; ++i) {
      kept[i] = source[i];
      shown.Rgba[i] = convert(source[i]);
    }
    first = std::min(first, y);
    last = y;
  }
  shown.Canvas = canvas;
  if (last >= 0) PutPicture(canvas, shown.Rgba.data(), first, last);
}

}  // namespace

void ShowPicture(const char* canvas, const RgbPicture& picture) {
  CanvasPicture& shown = Shown();
  const bool all = shown.Source != CanvasPicture::From::Picture || shown.Canvas != canvas;
  shown.Source = CanvasPicture::From::Picture;
  PutChangedRows(canvas, all, picture, shown.Picture, BrowserBytes);
}

// The screen straight into the browser's bytes through its colours.
void DrawScreen(const char* canvas, const Page& screen, const ColourTable& colours) {
  CanvasPicture& shown = Shown();
  std::array<uint32_t, 256> table = ColoursToRgb(colours);
  for (uint32_t& c : table)
    c = BrowserBytes(c);
  const bool all = shown.Source != CanvasPicture::From::Screen || shown.Canvas != canvas ||
                   table != shown.Colours;
  shown.Source = CanvasPicture::From::Screen;
  shown.Colours = table;
  PutChangedRows(canvas, all, screen, shown.Screen, [&](uint8_t i) { return table[i]; });
}

namespace {
bool fillsSpace = false;
}

void SetFillsSpace(bool fill) {
  fillsSpace = fill;
}

PictureRect FitCanvas(const char* canvas, double& ratio) {
  ratio = PixelRatio();
  const int w = static_cast<int>(AreaWidth(canvas));
  const int h = static_cast<int>(AreaHeight(canvas));
  PictureRect size = ScaledPicture(FittingScale(w, h, true), true);
  if (fillsSpace || size.W > w || size.H > h) {
    const PictureRect fit = FitPicture(w, h, true);
    size = PictureRect{0, 0, std::max(fit.W, 1), std::max(fit.H, 1)};
  }
  emscripten_set_element_css_size(canvas, size.W / ratio, size.H / ratio);
  return size;
}

WebPage::WebPage(const char* canvas) : canvas_(canvas) {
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
}

WebPage::~WebPage() {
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

uint64_t PageNs() {
  return static_cast<uint64_t>(emscripten_get_now() * 1e6);
}

void WebPage::Attach(HostSession* session) {
  session_ = session;
  if (!session_) return;
  if (PageHasFocus()) session_->FocusGained();
  Wake();
}

bool WebPage::Advance() {
  if (!session_) return false;
  const uint64_t now = PageNs();
  const bool running = session_->Advance(now);
  SendSound();
  const std::optional<uint64_t> wake = session_->WakeAt();
  if (running && !wake) {  // events wake it
    emscripten_pause_main_loop();
    loopPaused_ = true;
    PageSoundStands();
  } else if (running) {  // called back when the session is due, not at every display frame
    // In whole milliseconds rounded up: a call before the frame is due would
    // only wait again.
    const uint64_t waitNs = *wake > now ? *wake - now : 0;
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT,
                                    static_cast<int>((waitNs + 999999) / 1000000));
  }
  return running;
}

// An event may give the session something to do: the page's frame callbacks
// come again.
void WebPage::Wake() {
  if (!loopPaused_ || !session_ || !session_->WakeAt()) return;
  emscripten_resume_main_loop();
  loopPaused_ = false;
}

// --- The screen ---

bool WebPage::OpenPicture(bool graphics) {
  if (!graphics) {  // text mode shows nothing
    static RgbPicture black;
    black.fill(Rgb(0, 0, 0));
    ShowPicture(canvas_, black);
  }
  return true;
}

void WebPage::Show(const Page& screen, const ColourTable& colours, const RgbPicture* overlaid) {
  if (overlaid)
    ShowPicture(canvas_, *overlaid);
  else
    DrawScreen(canvas_, screen, colours);
}

void WebPage::SetTitle(const std::string& title) {
  SetPageTitle(title.c_str());
}

void WebPage::Capture(bool on) {
  if (!on) {
    ExitLock();
  } else if (!RequestLock(canvas_) && session_) {  // no pointer lock here: clicks are the game's
    session_->CaptureRefused();
  }
}

void WebPage::ReleaseAt(int, int) {}  // the browser puts the pointer back itself

void WebPage::ToggleFullscreen() {
  ToggleAreaFullscreen(canvas_);
}

FileResult WebPage::SavePng(const std::string& name, const Page& screen,
                            const ColourTable& colours) {
  std::vector<uint8_t> png = IndexedPngBytes(screen, colours);
  Download(png.data(), static_cast<int>(png.size()), name.c_str());
  LastFile = FileReportOn(name);  // the browser's downloads
  return FileResult::Written;
}

FileResult WebPage::StartGif(const std::string&) {
  return FileResult::NotHere;  // the page makes no GIFs: a screenshot instead
}

void WebPage::AddGifFrame(const Page&, const ColourTable&) {}
void WebPage::StopGif() {}

// The frames of one call of Advance go to the page's player together.
void WebPage::PlaySound(const int16_t* pairs, size_t count) {
  const size_t at = sound_.size();
  sound_.resize(at + 2 * count);
  for (size_t i = 0; i < 2 * count; ++i) {
    sound_[at + i] = pairs[i];
    audible_ = audible_ || pairs[i] != 0;
  }
}

void WebPage::SendSound() {
  if (sound_.empty()) return;
  PageSound(sound_.data(), static_cast<int>(sound_.size() / 2), audible_);
  sound_.clear();
  audible_ = false;
}

void WebPage::SilenceSound() {
  sound_.clear();
  audible_ = false;
  PageSilence();
}

bool WebPage::SoundRemembered() {
  return StoredSoundOn();
}

void WebPage::RememberSound(bool on) {
  StoreSoundOn(on);
}

void WebPage::Fit() {
  shown_ = FitCanvas(canvas_, ratio_);
  if (session_) session_->Redraw();
}

// --- Input ---

bool WebPage::KeyDown(const char* code, const char* key, bool shift, bool ctrl, bool alt,
                      bool repeat) {
  if (!session_) return false;
  const BrowserKeyPress b = TranslateBrowserKeyDown(code, key, shift, ctrl, alt);
  KeyPress press;
  press.Key = HostKeyByCode(code);
  press.Action = b.Action;
  press.Strokes = b.Strokes;
  press.Repeat = repeat;
  const bool taken = session_->KeyDown(press);
  Wake();
  return taken;
}

bool WebPage::KeyUp(const char* code) {
  if (!session_) return false;
  const HostKey position = HostKeyByCode(code);
  session_->KeyUp(position);
  return ModifierKeyBit(position) != 0;
}

void WebPage::PointerDown(int button, double x, double y) {
  if (!session_) return;
  PointerMove(x, y, 0, 0);
  session_->ButtonDown(ButtonBit(button));
  Wake();
}

void WebPage::PointerUp(int button) {
  if (session_) session_->ButtonUp(ButtonBit(button));
}

void WebPage::PointerMove(double x, double y, double dx, double dy) {
  if (!session_) return;
  if (session_->Captured()) {  // in CSS pixels, as the browser reports the motion
    session_->PointerMotion(static_cast<int>(dx), static_cast<int>(dy),
                            static_cast<int>(shown_.W / ratio_ + 0.5),
                            static_cast<int>(shown_.H / ratio_ + 0.5));
    return;
  }
  // The spot under the pointer, in the canvas's device pixels.
  if (std::optional<DriverSpot> spot =
          SpotUnder(shown_, static_cast<int>(x * ratio_), static_cast<int>(y * ratio_)))
    session_->PointerAt(spot->X, spot->Y);
}

void WebPage::PointerLockChanged(bool locked) {
  if (session_) session_->CaptureChanged(locked);
}

void WebPage::PointerLockRefused() {
  if (session_) session_->CaptureRefused();
}

void WebPage::FocusGained() {
  if (!session_) return;
  session_->FocusGained();
  Wake();
}

void WebPage::FocusLost() {
  if (session_) session_->FocusLost();
}

// --- Touch and the page's buttons ---

void WebPage::Touch(TouchKind kind, int id, double x, double y, double ms) {
  if (!session_) return;
  if (kind == TouchKind::Start) {  // a finger has no pointer lock: the game's cursor goes to it
    if (session_->Captured()) {
      ExitLock();
      session_->CaptureChanged(false);
    }
    session_->CaptureRefused();
  }
  // The spot under the finger, held inside the picture.
  const int px = std::clamp(static_cast<int>(x * ratio_), 0, shown_.W - 1);
  const int py = std::clamp(static_cast<int>(y * ratio_), 0, shown_.H - 1);
  const DriverSpot at =
      SpotUnder(PictureRect{0, 0, shown_.W, shown_.H}, px, py).value_or(DriverSpot{});
  switch (kind) {
    case TouchKind::Start:
      Apply(touch_.Start(id, at, ms));
      break;
    case TouchKind::Move:
      Apply(touch_.Move(id, at, ms));
      break;
    case TouchKind::End:
      Apply(touch_.End(id, ms));
      break;
    case TouchKind::Cancel:
      Apply(touch_.Cancel());
      break;
  }
}

void WebPage::TouchTick(double ms) {
  Apply(touch_.Tick(ms));
}

void WebPage::Apply(const std::vector<TouchAction>& actions) {
  if (!session_) return;
  for (const TouchAction& a : actions) {
    if (a.What == TouchAction::Kind::Place)
      session_->PointerAt(a.At.X, a.At.Y);
    else if (a.What == TouchAction::Kind::Down)
      session_->ButtonDown(a.Bit);
    else
      session_->ButtonUp(a.Bit);
  }
  Wake();
}

void WebPage::PadKey(const char* code, const char* key, bool shift, bool down) {
  if (down)
    KeyDown(code, key, shift, false, false, false);
  else
    KeyUp(code);
}

void WebPage::PadButton(uint16_t bit, bool down) {
  if (!session_) return;
  if (down) {
    session_->CaptureRefused();  // a button of the page's is not a click that captures
    session_->ButtonDown(bit);
  } else {
    session_->ButtonUp(bit);
  }
  Wake();
}
