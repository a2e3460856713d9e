// Whole scripted sessions of kestrom-headless on a copy of the game's own
// data, with their state files and screen dumps read back, and the small
// questions that the session tests ask of them: which crafts are selected,
// how far a goal lies from a point, which pixels a crosshair covers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/pc.h"

// A state file read back; its objects keep the order of the text.
using Json = nlohmann::ordered_json;

namespace session {

struct Played {
  std::map<int, Json> States;  // by frame
  std::map<int, Page> Dumps;   // by frame, the raw screen after the frame's copy
  std::filesystem::path Dir;   // where the run wrote its files

  const Json& State(int frame) const;
  const Page& Dump(int frame) const;
};

// Plays the script for the given number of frames, with a state file after
// each frame of states and a raw dump of each frame of dumps. The run must end
// with exit code 0; anything else throws with the runner's output.
Played Play(const std::string& name, const std::filesystem::path& script, int frames,
            const std::vector<int>& states, const std::vector<int>& dumps = {});

// first, first + 1, ..., last.
std::vector<int> Frames(int first, int last);

// Craft i of a state, numbered from 1 as the game numbers them.
const Json& Craft(const Json& state, int index);

// The indices of the crafts with Selected = 2, in table order.
std::vector<int> Selected(const Json& state);

// The indices of the side-1 crafts of a group, in table order.
std::vector<int> GroupMembers(const Json& state, int group);

// Distance of a craft's goal point from (x, y).
double GoalDistance(const Json& craft, double x, double y);

// The craft's hit box (Width div 2, Height div 2 about X, Y) overlaps the box
// strictly on all four sides.
bool OverlapsBox(const Json& craft, double left, double top, double right, double bottom);

// A rectangle of screen pixels, both corners included.
struct Area {
  int Left = 0;
  int Top = 0;
  int Right = -1;
  int Bottom = -1;
  bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

// What the frame draws over the scene: the five lines of the status overlay
// in the top left corner and the mouse cursor with its tip at the mouse.
Area OverlayArea();
Area CursorArea(int mouseX, int mouseY);

inline uint8_t PixelAt(const Page& page, int x, int y) {
  return page[static_cast<size_t>(y * ScreenWidth + x)];
}

using Pixel = std::pair<int, int>;

// The pixels of a full marker crosshair at screen (x, y) with the gap
// halfWidth by halfHeight, inside the battle view (columns 0..279).
std::vector<Pixel> CrosshairPixels(int x, int y, int halfWidth, int halfHeight);

// The pixels of an upright or level line, both ends included.
std::vector<Pixel> StraightLine(int x1, int y1, int x2, int y2);

}  // namespace session
