#include "support/session.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "support/fixture.h"

namespace session {

namespace fs = std::filesystem;

const JsonValue& Played::State(int frame) const {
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
  if (run.Code != 0) {
    throw std::runtime_error("kestrom-headless ended with " + std::to_string(run.Code) + ": " +
                             run.Out + run.Err);
  }
  for (int f : states)
    p.States.emplace(f, ParseJson(fixture::ReadText(file("state", f))));
  for (int f : dumps) {
    const std::vector<uint8_t> bytes = fixture::ReadBytes(file("dump", f));
    Page page{};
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

const JsonValue& Craft(const JsonValue& state, int index) {
  const JsonValue& c = state["crafts"][static_cast<size_t>(index - 1)];
  if (c["index"].Int() != index) throw JsonError("craft numbering out of step");
  return c;
}

std::vector<int> Selected(const JsonValue& state) {
  std::vector<int> v;
  for (size_t i = 0; i < state["crafts"].Size(); ++i) {
    if (state["crafts"][i]["Selected"].Int() == 2) v.push_back(static_cast<int>(i) + 1);
  }
  return v;
}

std::vector<int> GroupMembers(const JsonValue& state, int group) {
  std::vector<int> v;
  for (size_t i = 0; i < state["crafts"].Size(); ++i) {
    const JsonValue& c = state["crafts"][i];
    if (c["Side"].Int() == 1 && c["Group"].Int() == group) v.push_back(static_cast<int>(i) + 1);
  }
  return v;
}

double GoalDistance(const JsonValue& craft, double x, double y) {
  return std::hypot(craft["GoalX"].Number() - x, craft["GoalY"].Number() - y);
}

bool OverlapsBox(const JsonValue& craft, double left, double top, double right, double bottom) {
  const double x = craft["X"].Number();
  const double y = craft["Y"].Number();
  const auto hw = static_cast<double>(craft["Width"].Int() / 2);
  const auto hh = static_cast<double>(craft["Height"].Int() / 2);
  return x + hw > left && x - hw < right && y + hh > top && y - hh < bottom;
}

Area OverlayArea() {
  // Five text lines at column 1, rows 1 to 46, none longer than 21 characters of 6 pixels.
  return {0, 0, 130, 47};
}

Area CursorArea(int mouseX, int mouseY) {
  return {mouseX, mouseY, mouseX + 10, mouseY + 10};
}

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
  for (const auto& line :
       {StraightLine(0, y, x - halfWidth, y), StraightLine(x + halfWidth, y, 279, y),
        StraightLine(x, 0, x, y - halfHeight), StraightLine(x, y + halfHeight, x, 199)}) {
    for (const Pixel& p : line) {
      if (p.first >= 0 && p.first <= 279 && p.second >= 0 && p.second <= 199) all.push_back(p);
    }
  }
  return all;
}

}  // namespace session
