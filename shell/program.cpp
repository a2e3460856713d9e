/*
 * StepProgram carries the program through its life: its first call runs the whole start-up, each
 * later call runs one frame, and the last one shuts down. Everything works on the one Game, whose
 * back page is drawn, copied to the screen and then overwritten with the background for the next
 * frame. Stops travel as exceptions from any depth to StepProgram, which turns them into an exit
 * code. Start-up order matters: the logs come first because later steps write to them, and the
 * virtual pages exist before the background is loaded into one.
 */
#include "shell/program.h"

#include <array>
#include <new>

#include "battle/kinds.h"
#include "lib/gl_fade.h"
#include "lib/keyboard.h"
#include "math/angles.h"
#include "shell/game.h"
#include "shell/versiong.h"

const char* const CreditLine = "Kestrom - a space battle by the Kestrom Team";

namespace {

// The high half of the fault places made here: with offset 0x0D00 the message shows 0001:0D00.
constexpr uint16_t kProgramUnit = 0x0001;

void Log(Game& g, const std::string& text) {
  LogLine(g.logs, g.dos, text, g.StartLog);
}

// The modules start before the main program, in this order.
void ModuleStartup(Game& g) {
  RegisterVersion(g.dos, "VersionG    V1.0     " + std::string(MakersMark));
  RegisterVersion(g.dos, Banner("gl_vgr", "V1.0"));
  RegisterVersion(g.dos, Banner("maus", "V1.0"));
  RegisterVersion(g.dos, Banner("gl_fade", "V1.0"));
  SpeedStart(g.speed);
  RegisterVersion(g.dos, Banner("gl_speed", "V0.3"));
  RegisterVersion(g.dos, Banner("gl_exist", "V1.0"));
  FrameStart(g.frame, g.pc);
  RegisterVersion(g.dos, Banner("gl_frame", "V1.0"));
  RegisterVersion(g.dos, Banner("gl_log", "V1.2"));
  g.view.ViewX = 0;
  g.view.ViewY = 0;
  MouseStateInit(g.mouseState);
  Randomize(g);
  D2DReset(g.d2d);
}

struct AnimationFrame {
  const char* LogLine;
  const char* File;
};

// Loaded from top to bottom, with each LogLine written before its file is opened, so a failed load
// leaves its own line last in the log.
constexpr std::array<AnimationFrame, 13> kAnimationFrames = {{
    {"    1: ep\\b2boom1.ep...", "ep\\b2boom1.ep"},
    {"    2: ep\\b2boom2.ep...", "ep\\b2boom2.ep"},
    {"    3: ep\\b2boom3.ep...", "ep\\b2boom3.ep"},
    {"    1: ep\\bboom1.ep...", "ep\\bboom1.ep"},
    {"    2: ep\\bboom2.ep...", "ep\\bboom2.ep"},
    {"    3: ep\\bboom3.ep...", "ep\\bboom3.ep"},
    {"    1: ep\\iboom1k.ep...", "ep\\iboom1k.ep"},
    {"    2: ep\\iboom2k.ep...", "ep\\iboom2k.ep"},
    {"    3: ep\\iboom3k.ep...", "ep\\iboom3k.ep"},
    {"    4: ep\\iboom4k.ep...", "ep\\iboom4k.ep"},
    {"    5: ep\\iboom5k.ep...", "ep\\iboom5k.ep"},
    {"    6: ep\\iboom6k.ep...", "ep\\iboom6k.ep"},
    {"    7: ep\\iboom7k.ep...", "ep\\iboom7k.ep"},
}};

// The start-up sequence, up to the main loop.
void Startup(Game& g) {
  LogOpen(g.logs, g.dos, "kestrom.log", g.StartLog);
  LogOpen(g.logs, g.dos, "errors.log", g.ErrorLog);

  Log(g, "Init SinTable...");
  InitSinTable(g.tables);
  Log(g, "Init CosTable...");
  InitCosTable(g.tables);

  Log(g, "setting Dreh2D...");
  D2DAllocate(g.d2d);
  Log(g, "loading D2D-Pictures from ep\\dir.dat...");
  D2DLoadDirectory(g.d2d, g.dos, g.logs, g.StartLog);

  Log(g, "setting V2D...");
  V2DAllocate(g.v2d);
  for (const AnimationFrame& frame : kAnimationFrames) {
    Log(g, frame.LogLine);
    uint8_t slot = 0;
    V2DLoadFrame(g.v2d, g.dos, frame.File, slot);
  }

  Log(g, "searching mouse...");
  // Checked before the graphics mode is set, so the message appears on the text screen.
  if (!MousePresent(g.pc)) {
    g.dos.WriteLine("Mouse not found !");
    throw ProgramStop{0};
  }
  Log(g, "init mouse...");
  MouseInit(g.mouse, g.pc);
  MouseWindow(g.mouse, g.pc, 0, 0, 2 * (ScreenWidth - 1), ScreenHeight - 1);
  MouseSetPos(g.mouse, g.pc, 320, 200);

  Log(g, "setting up timer...");
  InstallTimer(g.speed, g.pc);

  Log(g, "Loading Stars...");
  for (int i = 1; i <= StarCount; ++i)
    InitStar(g.stars.Stars[i], g.rng, g.vga.clip);

  Log(g, "Init vga...");
  SetGraphicsMode(g.pc);
  Log(g, "Loading game2.pal...");
  LoadPalette(g.pc, g.dos, "game2.pal");
  Log(g, "setting up 2 virtual pages...");
  AllocPages(g.vga, 2);

  Log(g, "loaing Hintergrund: bgpic.ep");
  if (!LoadBackground(g)) {
    // With text mode already set here, LeaveMachineUsable finds nothing to switch back and only
    // restores the timer.
    SetTextMode(g.pc);
    FreePages(g.vga, 2);
    throw ProgramStop{0};
  }

  Log(g, "loading buttons...");
  SetRect(300, 170, 316, 186, g.ButtonRect);
  CreateOpeningFleets(g.world.crafts, g.rng, g.tables);

  // Narrowed last, because the stars and the background are set up with the clip as it was before.
  // From here on a caller that needs the right panel must widen it for a while, as DrawMouseCursor
  // does.
  g.vga.clip.ClipRight = BattleViewRight;
}

void TestKeys(Game& g) {
  CraftTable& crafts = g.world.crafts;
  if (g.input.Key == 's') {
    // Each draw is a statement of its own because C++ does not fix the order in which arguments
    // are evaluated; inside the call, the same seed could give different ships.
    double x = Random(g.rng, 800);
    double y = Random(g.rng, 800);
    double heading = Random(g.rng, 360);
    auto kind = static_cast<uint8_t>(Random(g.rng, 15) + 1);
    CreateShip(crafts, g.tables, x, y, heading, 2, kind);
  }
  if (g.input.Key == 'f') {
    double x = -Random(g.rng, 200);
    double y = -Random(g.rng, 200);
    double heading = Random(g.rng, 360);
    auto kind = static_cast<uint8_t>(Random(g.rng, 15) + 1);
    CreateShip(crafts, g.tables, x, y, heading, 1, kind);
  }
  // PointedCraft 0 means that no craft is pointed at. The craft is only marked here and stays in
  // the table.
  if (g.input.Key == 'd' && g.command.PointedCraft != 0) {
    crafts[g.command.PointedCraft].Dead = true;
  }
}

// On every stop that skips the shutdown: the timer hook and the graphics mode
// must not outlive the program.
void LeaveMachineUsable(Game& g) {
  // This can run before InstallTimer, when no mouse is found, and a second time after StopProgram,
  // when writing the credit line fails. RestoreTimer has to cope with both.
  RestoreTimer(g.speed, g.pc);
  if (g.pc.VideoMode() != VideoModeText) SetTextMode(g.pc);
}

// A fatal run-time error: its line on standard output (a failed write is not
// noticed any more) and its number as the exit code.
int FatalStop(Game& g, const RunError& e) {
  // The text mode comes back before the message is written. The quiet write matters too: an
  // exception thrown here would leave StepProgram, since its outer handlers are already running.
  LeaveMachineUsable(g);
  g.dos.WriteLineQuiet(RunErrorText(e));
  return e.Code;
}

}  // namespace

bool LoadBackground(Game& g) {
  constexpr uint32_t place = FaultPlace(kProgramUnit, 0x0D00);
  ByteFile f;
  // A file that cannot be opened gives false, which the caller treats as an orderly stop; one that
  // opens but is too short ends in run-time error 100 from Skip or Read.
  if (g.dos.TryOpenRead("ep\\bgpic.ep", f) != 0) return false;
  g.dos.Skip(f, 14, place);
  std::array<uint8_t, ScreenWidth> row;
  for (uint16_t y = 0; y < ScreenHeight; ++y) {
    g.dos.Read(f, row.data(), row.size(), place);
    for (uint16_t x = 0; x < ScreenWidth; ++x)
      PutPixel(g.vga.clip, x, y, row[x], g.BackgroundPage());
  }
  g.dos.Close(f);
  return true;
}

bool RunFrame(Game& g) {
  g.pc.FrameStart();
  SampleInput(g);
  UpdateWorld(g.world, g.rng, g.tables);
  if (g.input.AltDown)
    AltView(g);
  else
    CommandView(g);
  // Both edges of Alt count, so markers set in one view are not carried into the other.
  if (g.input.AltPressed || g.input.AltReleased) ClearMarkers(g.world.markers);
  DrawStatusOverlay(g);
  DrawMouseCursor(g);
  CopyPage(g.pc, g.BackPage(), ScreenPage(g.pc));
  WaitFrame(g.speed, g.pc, 2);
  // This erases the finished frame from the back page, so it must follow the copy to the screen
  // and precede the next frame's drawing.
  CopyPage(g.pc, g.BackgroundPage(), g.BackPage());
  TestKeys(g);
  g.pc.FrameEnd();
  // Tested at the end, so the frame in which Esc is pressed is still updated and shown in full.
  return !(g.input.Key == EscStroke.Char || g.pc.QuitRequested);
}

void StopProgram(Game& g) {
  SpeakerOff(g.pc);
  Log(g, "clear Dreh2D...");
  D2DRelease(g.d2d);
  Log(g, "clear V2D...");
  V2DRelease(g.v2d);
  Log(g, "restoring timer...");
  RestoreTimer(g.speed, g.pc);
  Log(g, "killing stars...");
  for (int i = 1; i <= StarCount; ++i)
    DoneStar(g.stars.Stars[i]);
  Log(g, "del 2 virual pages...");
  FreePages(g.vga, 2);
  Log(g, "setting textmode...");
  // Text mode must be back before the closing lines are written.
  SetTextMode(g.pc);
  g.dos.WriteLine(CreditLine);
  g.dos.WriteLine("bugs:");
  g.dos.WriteLine("");
  g.dos.WriteLine("selten Gleitkommafehler");
}

void Randomize(Game& g) {
  if (g.pc.SeedOverride) {
    SeedRandom(g.rng, *g.pc.SeedOverride);
    return;
  }
  TimeOfDay t = g.pc.Clock();
  // The seed is the time since midnight in hundredths of a second: 01:02:03.04 gives 372304. The
  // largest, 8639999, fits easily in 32 bits.
  SeedRandom(g.rng, ((t.Hour * 60u + t.Minute) * 60u + t.Second) * 100u + t.Hundredths);
}

void SampleInput(Game& g) {
  PollMouse(g.mouseState, g.mouse, g.pc, g.view);
  Input& in = g.input;
  in.Key = 1;
  // At most one key is taken per frame; further keys stay waiting for later frames.
  if (KeyWaiting(g.pc)) in.Key = ReadKeyCode(g.pc);
  uint8_t flags = g.pc.KeyFlags() & static_cast<uint8_t>(~KeyFlagInsert);
  auto update = [](bool held, bool& down, bool& pressed, bool& released) {
    bool old = down;
    down = held;
    // Pressed and released are true only in the frame where the state changes. A modifier held for
    // three frames gives pressed once, down three times, then released once.
    pressed = !old && held;
    released = old && !held;
  };
  update((flags & (KeyFlagRightShift | KeyFlagLeftShift)) != 0, in.ShiftDown, in.ShiftPressed,
         in.ShiftReleased);
  update((flags & KeyFlagCtrl) != 0, in.CtrlDown, in.CtrlPressed, in.CtrlReleased);
  update((flags & KeyFlagAlt) != 0, in.AltDown, in.AltPressed, in.AltReleased);
}

void StartProgram(Game& g) {
  ModuleStartup(g);
  // Seeding again here makes the stars and opening fleets start from a fresh seed; with
  // SeedOverride set they come out the same in each run.
  Randomize(g);
  Startup(g);
}

bool StepProgram(Game& g, ProgramRun& run) {
  if (run.Ended) return false;
  try {
    // Two levels are needed because a handler does not catch what its neighbours throw: when
    // WriteLine fails inside an inner handler, its RunError 101 reaches the outer one.
    try {
      if (!run.Started) {
        run.Started = true;
        StartProgram(g);
        return true;
      }
      if (RunFrame(g)) return true;
      StopProgram(g);
      run.ExitCode = 0;
    } catch (const CapacityStop& s) {
      LeaveMachineUsable(g);
      g.dos.WriteLine(s.Message);
      run.ExitCode = 1;
    } catch (const DomainStop&) {
      LeaveMachineUsable(g);
      g.dos.WriteLine("****** Fonction arcsin ******");
      g.dos.WriteLine("********* OVERFLOW **********");
      run.ExitCode = 0;
    } catch (const ProgramStop& s) {
      LeaveMachineUsable(g);
      run.ExitCode = s.Code;
    }
  } catch (const RunError& e) {
    // A fatal error, or the failed write of a stop's own text (101).
    run.ExitCode = FatalStop(g, e);
  } catch (const std::bad_alloc&) {
    // A block the heap refused wherever it was asked for: heap overflow.
    run.ExitCode = FatalStop(g, RunError{203, FaultPlace(kProgramUnit, 0x0E00)});
  }
  // Reached after the shutdown and after each caught stop, so later calls return false at once and
  // ExitCode keeps its value.
  run.Ended = true;
  return false;
}

int RunProgram(Game& g) {
  ProgramRun run;
  while (StepProgram(g, run)) {
  }
  return run.ExitCode;
}
