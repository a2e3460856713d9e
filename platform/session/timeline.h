// The replay's timeline: a strip over the bottom of the picture that the
// host draws while a replay is watched and the pointer nears it, hidden a
// few seconds after the pointer has left. It shows the recording's length
// and the present frame with their times, the keyframes, and the two
// fleets' strength over time as two thin curves (the ships of each side, as
// the title counts them, gathered as the replay is known). A click or a
// drag on it seeks. It is drawn over the presented picture only, never into
// the game's screen.
#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "platform/session/host_picture.h"
#include "platform/session/title.h"

constexpr int TimelineHeight = 20;  // the strip's rows
constexpr int TimelineTop = PictureHeight - TimelineHeight;
constexpr int TimelineReach = 8;                  // rows above it that bring it up
constexpr uint64_t TimelineShownNs = 3000000000;  // shown for so long after the pointer moved

// The bar's columns: from a margin on the left to one on the right.
constexpr int TimelineLeft = 4;
constexpr int TimelineRight = PictureWidth - 5;

// The pointer at row y brings the strip up.
constexpr bool NearTimeline(int y) {
  return y >= TimelineTop - TimelineReach;
}
// The pointer at row y is on the strip: a click there seeks.
constexpr bool OnTimeline(int y) {
  return y >= TimelineTop;
}

// The frame of column x on a recording of frames 1 .. last.
uint32_t TimelineFrameAt(int x, uint32_t last);
// The column of frame f.
int TimelineColumn(uint32_t f, uint32_t last);

struct TimelineView {
  uint32_t Last = 0;     // the recording's last frame
  uint32_t Present = 0;  // the frame shown, or the one a seek goes to
  std::span<const uint32_t> Keyframes;
  const std::map<uint32_t, FleetCounts>* Fleets = nullptr;  // by frame
  int PointerX = -1;  // the host's pointer, drawn while the strip is up; -1: none
  int PointerY = -1;
};

void DrawTimeline(RgbPicture& pic, const TimelineView& v);
