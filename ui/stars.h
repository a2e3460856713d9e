// The star field behind the battle, and the view's scrolling and following.
//
// Stars live on the screen, not in the battle area: each drifts against the
// view's movement at a speed tied to its colour, the faster the brighter, and
// wraps round the battle view. The same per-frame step moves the view: by
// 8 pixels a frame while the mouse rests on a screen edge, or onto the
// followed craft.
#pragma once

#include <array>
#include <cstdint>

#include "battle/world.h"
#include "draw/view.h"
#include "lib/gl_vgr.h"
#include "lib/maus.h"
#include "math/random.h"
#include "math/tables.h"
#include "ui/mousestate.h"

constexpr int StarCount = 200;
constexpr double EdgeScroll = 8.0;  // pixels per frame at a screen edge

struct Star {
  double x = 0.0;
  double y = 0.0;
  uint8_t colour = 1;  // 1..8: its palette index and its speed class
};

struct StarField {
  std::array<Star, StarCount + 1> Stars{};  // stars 1..200
  double ScrollX = 0.0;                     // the view's movement in this frame
  double ScrollY = 0.0;
};

void InitStar(Star& s, RandomGen& rng, const Clip& clip);
void DrawStar(const Star& s, const Clip& clip, Page& page);
// Moves the star against a view movement of (vx, vy) and wraps it round the view.
void MoveStar(Star& s, double vx, double vy, const Clip& clip);
void DoneStar(Star& s);

// This frame's view movement: the screen edges in free mode, the followed
// craft's velocity in follow mode.
void UpdateScroll(StarField& f, const World& w, const MouseState& m, const MouseRegs& regs,
                  const Tables& t);

// Scrolls or follows, draws and moves the 200 stars, then moves the view.
void StarFieldFrame(StarField& f, View& view, const World& w, const MouseState& m,
                    const MouseRegs& regs, const Tables& t, const Clip& clip, Page& page);
