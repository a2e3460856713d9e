/*
 * Runs the headless game on a fresh copy of its data and reads the results back for tests to
 * question. Play builds the command line, runs it to the end and loads the requested states and
 * dumps into maps keyed by frame. The craft helpers work on one such state, with crafts numbered
 * from 1 while the JSON array counts from 0. The geometry helpers work out screen areas and pixels
 * from coordinates alone.
 */
#include "support/session.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "draw/view.h"
#include "support/fixture.h"

namespace session {

namespace fs = std::filesystem;

const Json& Played::State(int frame) const {
  auto it = States.find(frame);
  if (it == States.end()) throw std::out_of_range("no state of frame " + std::to_string(frame));
  return it->second;
}

const Page& Played::Dump(int frame) const {
  auto it = Dumps.find(frame);
  if (it == Dumps.end()) throw std::out_of_range("no dump of frame " + std::to_string(frame));
  return it->second;
}

Played Play(const std::string& name, const fs::path& script, int frames,
            const std::vector<int>& states, const std::vector<int>& dumps) {
  Played p;
  p.Dir = fixture::GameDataCopy(name);
  const fs::path out = p.Dir / "out";
  fs::create_directories(out);
  std::vector<std::string> args = {"--data",        p.Dir.string(), "--script",
                                   script.string(), "--frames",     std::to_string(frames)};
  // Used both for the arguments and for reading back, so the names agree: state 12 is
  // out/state12.json and dump 12 is out/dump12.raw.
  auto file = [&](const char* kind, int f) {
    return (out / (kind + std::to_string(f) + (kind[0] == 's' ? ".json" : ".raw"))).string();
  };
  for (int f : states) {
    args.push_back("--state");
    args.push_back(std::to_string(f) + ":" + file("state", f));
  }
  for (int f : dumps) {
    args.push_back("--dump");
    args.push_back(std::to_string(f) + ":" + file("dump", f));
  }
  const fixture::RunResult run = fixture::RunHeadless(args);
  // Checked before any file is read, so a failed run is reported with its own output and not as a
  // missing file.
  if (run.Code != 0) {
    throw std::runtime_error("kestrom-headless ended with " + std::to_string(run.Code) + ": " +
                             run.Out + run.Err);
  }
  for (int f : states)
    p.States.emplace(f, Json::parse(fixture::ReadText(file("state", f))));
  for (int f : dumps) {
    const std::vector<uint8_t> bytes = fixture::ReadBytes(file("dump", f));
    Page page{};
    // The copy below fills a page of fixed size, so a longer file would write past it and a
    // shorter one would leave zeros.
    if (bytes.size() != page.size()) throw std::runtime_error("dump of the wrong size");
    std::copy(bytes.begin(), bytes.end(), page.begin());
    p.Dumps.emplace(f, page);
  }
  return p;
}

std::vector<int> Frames(int first, int last) {
  std::vector<int> v;
  for (int f = first; f <= last; ++f)
    v.push_back(f);
  return v;
}

// Checks the stored index against the position, so a table out of order throws; index 0 becomes a
// huge position, which at() refuses.
const Json& Craft(const Json& state, int index) {
  const Json& c = state.at("crafts").at(static_cast<size_t>(index - 1));
  if (c.at("index").get<int64_t>() != index)
    throw std::runtime_error("craft numbering out of step");
  return c;
}

std::vector<int> Selected(const Json& state) {
  std::vector<int> v;
  for (size_t i = 0; i < state.at("crafts").size(); ++i) {
    if (state.at("crafts").at(i).at("Selected").get<int64_t>() == 2)
      v.push_back(static_cast<int>(i) + 1);
  }
  return v;
}

std::vector<int> GroupMembers(const Json& state, int group) {
  std::vector<int> v;
  for (size_t i = 0; i < state.at("crafts").size(); ++i) {
    const Json& c = state.at("crafts").at(i);
    if (c.at("Side").get<int64_t>() == 1 && c.at("Group").get<int64_t>() == group)
      v.push_back(static_cast<int>(i) + 1);
  }
  return v;
}

double GoalDistance(const Json& craft, double x, double y) {
  return std::hypot(craft.at("GoalX").get<double>() - x, craft.at("GoalY").get<double>() - y);
}

bool OverlapsBox(const Json& craft, double left, double top, double right, double bottom) {
  const double x = craft.at("X").get<double>();
  const double y = craft.at("Y").get<double>();
  // The halves are whole numbers: a Width of 15 reaches 7 each way, so with X = 100 and left = 107
  // the boxes only touch and do not overlap.
  const auto hw = static_cast<double>(craft.at("Width").get<int64_t>() / 2);
  const auto hh = static_cast<double>(craft.at("Height").get<int64_t>() / 2);
  return x + hw > left && x - hw < right && y + hh > top && y - hh < bottom;
}

Area OverlayArea() {
  // Five text lines at column 1, rows 1 to 46, none longer than 21 characters of 6 pixels.
  return {0, 0, 130, 47};
}

Area CursorArea(int mouseX, int mouseY) {
  return {mouseX, mouseY, mouseX + 10, mouseY + 10};
}

// The ends may come in either order, and equal ends give one pixel; a slanted line throws.
std::vector<Pixel> StraightLine(int x1, int y1, int x2, int y2) {
  std::vector<Pixel> v;
  if (x1 == x2) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
      v.emplace_back(x1, y);
  } else if (y1 == y2) {
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
      v.emplace_back(x, y1);
  } else {
    throw std::invalid_argument("neither upright nor level");
  }
  return v;
}

std::vector<Pixel> CrosshairPixels(int x, int y, int halfWidth, int halfHeight) {
  std::vector<Pixel> all;
  // Four arms run from the view's edges to the gap, end pixels included, so with both halves 0 the
  // centre is listed four times.
  for (const auto& line :
       {StraightLine(0, y, x - halfWidth, y), StraightLine(x + halfWidth, y, BattleViewRight, y),
        StraightLine(x, 0, x, y - halfHeight),
        StraightLine(x, y + halfHeight, x, ScreenHeight - 1)}) {
    for (const Pixel& p : line) {
      // Parts off the view are dropped: at y = 210 both level arms vanish.
      if (p.first >= 0 && p.first <= BattleViewRight && p.second >= 0 && p.second < ScreenHeight)
        all.push_back(p);
    }
  }
  return all;
}

}  // namespace session
