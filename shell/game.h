// The game: one of each module's state, the random generator and the machine.
#pragma once

#include <string>

#include "battle/world.h"
#include "draw/crafts.h"
#include "draw/view.h"
#include "lib/gl_frame.h"
#include "lib/gl_speed.h"
#include "lib/gl_vgr.h"
#include "lib/maus.h"
#include "lib/rects.h"
#include "math/random.h"
#include "math/tables.h"
#include "platform/pc/pc.h"
#include "shell/dos.h"
#include "shell/gl_log.h"
#include "shell/overlay.h"
#include "sprites/dreh2d.h"
#include "sprites/v2d.h"
#include "ui/altview.h"
#include "ui/commandview.h"
#include "ui/mousestate.h"
#include "ui/orders.h"
#include "ui/stars.h"

// The input of one frame, taken by SampleInput.
struct Input {
  uint8_t Key = 1;  // the key of this frame; 1 when none
  bool ShiftDown = false;
  bool CtrlDown = false;
  bool AltDown = false;
  bool ShiftPressed = false;
  bool CtrlPressed = false;
  bool AltPressed = false;
  bool ShiftReleased = false;
  bool CtrlReleased = false;
  bool AltReleased = false;
};

struct Game {
  Game(PC& machine, const Dos& services) : pc(machine), dos(services) {}

  PC& pc;
  const Dos& dos;
  RandomGen rng;

  LogModule logs;
  std::string StartLog;  // the log-name variables
  std::string ErrorLog;

  Input input;
  Tables tables;
  Speed speed;
  FrameCounter frame;
  Vga vga;
  MouseRegs mouse;
  Dreh2D d2d;
  V2D v2d;
  World world;
  View view;
  DrawState draw;
  MouseState mouseState;
  StarField stars;
  CommandViewState command;
  Orders orders;
  AltViewState alt;
  Overlay overlay;
  Rect ButtonRect;

  Page& BackPage() { return *vga.Pages[1]; }
  Page& BackgroundPage() { return *vga.Pages[2]; }
};
