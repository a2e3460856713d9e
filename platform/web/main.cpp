// The web page's program: the game in the page's canvas, driven by the
// browser's frame callback.
//
// With the runner's options (the page passes them from its address:
// kestrom.html?seed=N&script=FILE&frames=N) the page runs as
// kestrom-headless does: the headless backend's virtual clock and the
// script's input, the frames as fast as the page allows. window.kestrom then
// tells the frame, whether the run is done, and screen() gives the display
// memory of the last frame presented, as --dump would write it.
//
// With --replay FILE (the page passes it for kestrom.html?replay=FILE) the
// live game watches that recording, with the window's seeking keys; a
// recording the player chooses on the page comes through kestrom_replay.
//
// The game's data lies in the page's file system in /data, which is also
// where the logs are written; the closing lines go to the console.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/state_json.h"
#include "platform/headless/headless.h"
#include "platform/pc/host_clock.h"
#include "platform/pc/pc_speed.h"
#include "platform/replay/script.h"
#include "platform/sound/sound_track.h"
#include "platform/web/web.h"
#include "shell/dos.h"
#include "shell/game.h"
#include "shell/program.h"

namespace {

constexpr const char* kCanvas = "#screen";
constexpr const char* kDataDir = "/data";
constexpr double kRunBudgetMs = 12;  // frames of the virtual clock per callback

// The page's one game, live (a host session) or on the virtual clock.
struct Session {
  std::unique_ptr<WebPage> page;
  std::unique_ptr<HostSession> host;
  std::unique_ptr<HeadlessBackend> headless;
  std::unique_ptr<PC> pc;
  std::unique_ptr<Dos> dos;
  std::unique_ptr<Game> game;
  ProgramRun run;
  Page lastScreen{};  // the virtual clock's: the display memory at the last screen copy
  ColourTable lastColours{};
  uint32_t lastFrame = 0;
  SoundTrack sound;  // the virtual clock's: the run's samples, as --wav writes them
  std::vector<int16_t> heard;
  bool soundOn = true;  // live: the player's choice, remembered when it changes
  bool live = false;
  bool ended = false;
};

std::unique_ptr<Session> session;

EM_JS(void, TellPage, (uint32_t frame, bool done, int exitCode, bool live, bool seeking), {
  var k = window.kestrom || (window.kestrom = {});
  // When the page first showed a picture (the start card), on the page's clock
  // from the moment it was asked for.
  if (k.firstPicture == null) k.firstPicture = performance.now();
  k.frame = frame;
  k.done = done;
  k.seeking = seeking;
  if (done) k.exitCode = exitCode;
  if (done && live && Module.onGameEnd) Module.onGameEnd(exitCode);
  if (done && !live && exitCode != 0 && Module.onRunRefused) Module.onRunRefused(exitCode);
});

// Exit codes of a recording that cannot be replayed (EX_NOINPUT, EX_DATAERR), as the window's.
constexpr int kNoReplayFile = 66;
constexpr int kBadReplayFile = 65;

// Reads a script or a recording from the page's file system; 0, or the exit
// code of the fault, which is written.
int ReadScript(const std::string& path, Script& script) {
  ScriptFileError error;
  if (!ReadScriptFile(path, script, error)) {
    std::cerr << "kestrom: " << error.Message << "\n";
    return error.Unreadable ? kNoReplayFile : kBadReplayFile;
  }
  if (!script.Warning.empty()) std::cerr << "kestrom: " << script.Warning << "\n";
  return 0;
}

void Finish() {
  emscripten_cancel_main_loop();
  Session& s = *session;
  s.ended = true;
  std::cout.flush();
  if (s.host) {  // the page gets its keys and pointer back; the logs stay in /data
    TellPage(s.host->ShownFrame(), true, s.host->ExitCode(), true, false);
    s.page->Attach(nullptr);
    s.host.reset();
    s.page.reset();
    return;
  }
  TellPage(s.lastFrame, true, s.run.ExitCode, false, false);
}

void LiveCallback() {
  Session& s = *session;
  const bool running = s.page->Advance();
  if (s.host->SoundOn() != s.soundOn) {
    s.soundOn = s.host->SoundOn();
    s.page->RememberSound(s.soundOn);
  }
  TellPage(s.host->ShownFrame(), false, 0, true, s.host->Seeking());
  if (!running) Finish();
}

void VirtualCallback() {
  Session& s = *session;
  const double start = emscripten_get_now();
  while (StepProgram(*s.game, s.run) && emscripten_get_now() - start < kRunBudgetMs) {
  }
  DrawScreen(kCanvas, s.lastScreen, s.lastColours);
  TellPage(s.lastFrame, false, 0, false, false);
  if (s.run.Ended) Finish();
}

// The live game; with a recording, watching it first.
void StartLive(std::optional<Script> replay = std::nullopt) {
  if (session) emscripten_cancel_main_loop();
  if (session && session->page) session->page->Attach(nullptr);
  session = std::make_unique<Session>();
  Session& s = *session;
  s.live = true;
  s.page = std::make_unique<WebPage>(kCanvas);
  s.dos = std::make_unique<Dos>(kDataDir, std::cout, "");
  SessionSetup setup;
  setup.CaptureAtFirstFocus = false;
  setup.MakesGifs = false;
  setup.Log = &std::cerr;
  setup.Sound = s.soundOn = WebPage::SoundRemembered();
  if (replay) {  // seeded as the runner is: its clock from noon
    setup.Seed = replay->Seed;
    setup.Replay = std::move(*replay);
  } else {
    setup.StartHundredths = HundredthsOf(HostTimeOfDay());
    setup.StartAtClick = true;  // the start card: nothing moves before the player's click
  }
  s.host = std::make_unique<HostSession>(*s.page, *s.dos, std::move(setup), PageNs());
  emscripten_set_main_loop(LiveCallback, 0, 0);
  s.page->Attach(s.host.get());
}

// The run on the virtual clock shows its screens as the live game does.
EM_BOOL FitVirtualCanvas(int, const EmscriptenUiEvent*, void*) {
  double ratio = 1;
  FitCanvas(kCanvas, ratio);
  return false;
}

bool ParseUnsigned(const std::string& text, uint64_t& v) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

// The runner's options as the page passes them; false on a fault, which is written.
bool StartVirtual(const std::vector<std::string>& args) {
  std::optional<uint64_t> seed;
  std::string scriptPath;
  uint64_t frames = 0;
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string& option = args[i];
    const std::string& value = args[i + 1];
    uint64_t n = 0;
    if (option == "--seed" && ParseSeed(value, n)) {
      seed = n;
    } else if (option == "--script") {
      scriptPath = value;
    } else if (option == "--frames" && ParseUnsigned(value, n) && n > 0 && n <= UINT32_MAX) {
      frames = n;
    } else {  // in the runner's words
      std::cerr << "kestrom: "
                << (option == "--seed" ? "seed needs a number from 0 to 18446744073709551615"
                                       : "frames needs a frame number from 1")
                << " (not \"" << value << "\")\n";
      return false;
    }
  }
  Script script;
  if (!scriptPath.empty() && ReadScript(scriptPath, script) != 0) return false;
  if (!seed) seed = script.Seed;
  if (frames == 0 && !TypesEsc(script)) {  // as the runner refuses it
    std::cerr << "kestrom: the run would never end: give frames=N or a script that types esc\n";
    return false;
  }

  session = std::make_unique<Session>();
  Session& s = *session;
  s.headless = std::make_unique<HeadlessBackend>(seed.has_value());
  s.headless->SetScript(script);
  s.headless->SetLastFrame(static_cast<uint32_t>(frames));
  s.pc = std::make_unique<PC>(*s.headless);
  s.pc->SeedOverride = seed;
  s.dos = std::make_unique<Dos>(kDataDir, std::cout, "");
  s.game = std::make_unique<Game>(*s.pc, *s.dos);
  s.headless->OnPresent = [&s](uint32_t frame) {
    s.lastScreen = s.pc->DisplayMemory();
    s.lastColours = s.pc->Colours();
    s.lastFrame = frame;
  };
  s.headless->OnFrameEnd = [&s](uint32_t frame) {
    if (frame == 0) return;
    s.sound.Frame(*s.game, s.pc->Nanoseconds());
    s.heard.insert(s.heard.end(), s.sound.Samples().begin(), s.sound.Samples().end());
  };
  FitVirtualCanvas(0, nullptr, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, FitVirtualCanvas);
  emscripten_set_main_loop(VirtualCallback, 0, 0);
  return true;
}

}  // namespace

extern "C" {

// The display memory at the last screen copy: of the run on the virtual
// clock, or the live game's screen shown.
EMSCRIPTEN_KEEPALIVE const uint8_t* kestrom_screen() {
  if (!session) return nullptr;
  if (session->host) return session->host->Screen().data();
  return session->live ? nullptr : session->lastScreen.data();
}

// The samples of the run on the virtual clock so far, as the runner's --wav
// writes them (pairs, left first), and their number of pairs.
EMSCRIPTEN_KEEPALIVE const int16_t* kestrom_sound() {
  return session ? session->heard.data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE int kestrom_sound_pairs() {
  return session ? static_cast<int>(session->heard.size() / 2) : 0;
}

// The game's state as the runner's --state writes it; empty once the game has ended.
EMSCRIPTEN_KEEPALIVE const char* kestrom_state() {
  static std::string text;
  text.clear();
  std::ostringstream out;
  if (session && session->host) {
    WriteStateJson(session->host->CurrentGame(), session->host->Machine().Frame(), out);
  } else if (session && session->game) {
    WriteStateJson(*session->game, session->pc->Frame(), out);
  }
  text = out.str();
  return text.c_str();
}

// A new game after the last one has ended.
EMSCRIPTEN_KEEPALIVE void kestrom_restart() {
  if (session && !session->ended) return;
  StartLive();
}

// The recording the player chose, written to the page's file system at
// path: watched in place of the game that runs. 0, or the exit code of its fault.
EMSCRIPTEN_KEEPALIVE int kestrom_replay(const char* path) {
  Script script;
  if (int code = ReadScript(path, script); code != 0) return code;
  StartLive(std::move(script));
  return 0;
}

// A touch on the canvas: kind 0 start, 1 move, 2 end, 3 cancel; x, y in CSS
// pixels of the canvas; ms on the page's clock.
EMSCRIPTEN_KEEPALIVE void kestrom_touch(int kind, int id, double x, double y, double ms) {
  if (session && session->page && kind >= 0 && kind <= 3)
    session->page->Touch(static_cast<WebPage::TouchKind>(kind), id, x, y, ms);
}

EMSCRIPTEN_KEEPALIVE void kestrom_touch_tick(double ms) {
  if (session && session->page) session->page->TouchTick(ms);
}

// The page's own buttons: a key (a browser key code, what it types) or a mouse button.
EMSCRIPTEN_KEEPALIVE void kestrom_pad_key(const char* code, const char* key, int shift, int down) {
  if (session && session->page) session->page->PadKey(code, key, shift != 0, down != 0);
}

EMSCRIPTEN_KEEPALIVE void kestrom_pad_button(int bit, int down) {
  if (session && session->page) session->page->PadButton(static_cast<uint16_t>(bit), down != 0);
}

// The player's choice of scale: 1 fills the space in the 4:3 shape, 0 whole-number scales.
EMSCRIPTEN_KEEPALIVE void kestrom_fill(int fill) {
  SetFillsSpace(fill != 0);
  if (session && session->page)
    session->page->Fit();
  else
    FitVirtualCanvas(0, nullptr, nullptr);
}

// The screen as a PNG download (the page's button; F12 in the game).
EMSCRIPTEN_KEEPALIVE void kestrom_screenshot() {
  if (session && session->host) session->host->Screenshot();
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    StartLive();
  } else if (args.size() == 2 && args[0] == "--replay") {
    if (int code = kestrom_replay(args[1].c_str()); code != 0)
      TellPage(0, true, code, false, false);
  } else if (!StartVirtual(args)) {
    TellPage(0, true, 64, false, false);
  }
  return 0;
}
