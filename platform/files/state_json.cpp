#include "platform/files/state_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "shell/game.h"

// WriteCraft, WriteExplosion and WriteMarker write every field of their
// records. When a record gains a field these fail to compile: write the field
// out below, add it to the field lists in tests/battle/state_json_test.cpp,
// then bring the size here and there up to date.
static_assert(sizeof(Craft) == 160,
              "Craft has changed: write its new field in WriteCraft and the tests' field list, "
              "then update this size");
static_assert(sizeof(Explosion) == 16,
              "Explosion has changed: write its new field in WriteExplosion and the tests' field "
              "list, then update this size");
static_assert(sizeof(Marker) == 20,
              "Marker has changed: write its new field in WriteMarker and the tests' field list, "
              "then update this size");

namespace {

// A field that fits into a record's padding leaves its size alone; the number
// of names a record breaks into does not: this stops compiling as well.
[[maybe_unused]] void CountFields(const Craft& c, const Explosion& e, const Marker& m) {
  [[maybe_unused]] const auto& [lifeTime, slot, group, side, selected, x, y, heading, width, height,
                                shield, hull, maxShield, maxHull, kind, idleTicks, speed, maxSpeed,
                                turnRate, weapons, mode, savedMode, target, savedTarget, goalX,
                                goalY, goalBearing, goalDistance, savedGoalX, savedGoalY,
                                offsetAngle, offsetDistance, savedOffsetAngle, savedOffsetDistance,
                                dead, sinceHit] = c;
  [[maybe_unused]] const auto& [ex, ey, eFramesLeft, eKind, eWidth, eHeight] = e;
  [[maybe_unused]] const auto& [colour, halfWidth, halfHeight, mFramesLeft, mx, my, inWorld] = m;
}

// A real in its shortest form that reads back to the same double; a whole
// value keeps a ".0" so that it still reads as a real (-12.0). JSON has no
// infinity or NaN: those are written as null.
std::string Real(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[64];
#if defined(__EMSCRIPTEN__)
  // Its standard library has no to_chars for doubles: the fewest digits that read back.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  std::string s(buf);
#else
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, end);
#endif
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

const char* Bool(bool b) {
  return b ? "true" : "false";
}

// Writes "key": value pairs of one object, commas between them.
class Fields {
 public:
  explicit Fields(std::ostream& out) : out_(out) { out_ << '{'; }
  ~Fields() { out_ << '}'; }
  Fields(const Fields&) = delete;
  Fields& operator=(const Fields&) = delete;

  std::ostream& Key(std::string_view name) {
    if (!first_) out_ << ", ";
    first_ = false;
    return out_ << '"' << name << "\": ";
  }
  void Int(std::string_view name, int64_t v) { Key(name) << v; }
  void Real(std::string_view name, double v) { Key(name) << ::Real(v); }
  void Bool(std::string_view name, bool v) { Key(name) << ::Bool(v); }

 private:
  std::ostream& out_;
  bool first_ = true;
};

// A craft's object; in the state's list it begins with the craft's index.
void WriteCraft(std::ostream& out, const Craft& c, std::optional<int> index) {
  Fields f(out);
  if (index) f.Int("index", *index);
  f.Int("LifeTime", c.LifeTime);
  f.Int("Slot", c.Slot);
  f.Int("Group", c.Group);
  f.Int("Side", c.Side);
  f.Int("Selected", c.Selected);
  f.Real("X", c.X);
  f.Real("Y", c.Y);
  f.Real("Heading", c.Heading);
  f.Int("Width", c.Width);
  f.Int("Height", c.Height);
  f.Int("Shield", c.Shield);
  f.Int("Hull", c.Hull);
  f.Int("MaxShield", c.MaxShield);
  f.Int("MaxHull", c.MaxHull);
  f.Int("Kind", c.Kind);
  f.Int("IdleTicks", c.IdleTicks);
  f.Real("Speed", c.Speed);
  f.Real("MaxSpeed", c.MaxSpeed);
  f.Real("TurnRate", c.TurnRate);
  f.Key("Weapons") << '[';
  for (int w = 1; w <= 2; ++w) {
    if (w > 1) out << ", ";
    Fields m(out);
    m.Int("Type", c.Weapons[w].Type);
    m.Int("Cooldown", c.Weapons[w].Cooldown);
    m.Int("Colour", c.Weapons[w].Colour);
  }
  out << ']';
  f.Int("Mode", c.Mode);
  f.Int("SavedMode", c.SavedMode);
  f.Int("Target", c.Target);
  f.Int("SavedTarget", c.SavedTarget);
  f.Real("GoalX", c.GoalX);
  f.Real("GoalY", c.GoalY);
  f.Real("GoalBearing", c.GoalBearing);
  f.Real("GoalDistance", c.GoalDistance);
  f.Real("SavedGoalX", c.SavedGoalX);
  f.Real("SavedGoalY", c.SavedGoalY);
  f.Int("OffsetAngle", c.OffsetAngle);
  f.Int("OffsetDistance", c.OffsetDistance);
  f.Int("SavedOffsetAngle", c.SavedOffsetAngle);
  f.Int("SavedOffsetDistance", c.SavedOffsetDistance);
  f.Bool("Dead", c.Dead);
  f.Int("SinceHit", c.SinceHit);
}

void WriteExplosion(std::ostream& out, const Explosion& e) {
  Fields f(out);
  f.Int("X", e.X);
  f.Int("Y", e.Y);
  f.Int("FramesLeft", e.FramesLeft);
  f.Int("Kind", e.Kind);
  f.Int("Width", e.Width);
  f.Int("Height", e.Height);
}

void WriteMarker(std::ostream& out, const Marker& m) {
  Fields f(out);
  f.Int("Colour", m.Colour);
  f.Int("HalfWidth", m.HalfWidth);
  f.Int("HalfHeight", m.HalfHeight);
  f.Int("FramesLeft", m.FramesLeft);
  f.Int("X", m.X);
  f.Int("Y", m.Y);
  f.Bool("InWorld", m.InWorld);
}

}  // namespace

void WriteCraftJson(const Craft& c, std::ostream& out) {
  WriteCraft(out, c, std::nullopt);
}

void WriteStateJson(const Game& g, uint32_t frame, std::ostream& out) {
  const World& w = g.world;
  {
    Fields f(out);
    f.Int("frame", frame);
    f.Int("ViewX", g.view.ViewX);
    f.Int("ViewY", g.view.ViewY);
    f.Int("CameraMode", w.CameraMode);
    f.Int("CameraCraft", w.CameraCraft);
    f.Int("MapScale", g.alt.MapScale);
    f.Int("PointedCraft", g.command.PointedCraft);
    f.Bool("GroupMode", g.command.GroupMode);
    f.Bool("ShowTargetLines", g.draw.ShowTargetLines);
    {
      // The selection box: its world corners, the sorted box and the click point.
      const MouseState& m = g.mouseState;
      f.Int("BoxState", m.BoxState);
      f.Int("BoxX1", m.BoxX1);
      f.Int("BoxY1", m.BoxY1);
      f.Int("BoxX2", m.BoxX2);
      f.Int("BoxY2", m.BoxY2);
      f.Int("BoxLeft", m.BoxLeft);
      f.Int("BoxTop", m.BoxTop);
      f.Int("BoxRight", m.BoxRight);
      f.Int("BoxBottom", m.BoxBottom);
      f.Int("ClickPointX", m.ClickPointX);
      f.Int("ClickPointY", m.ClickPointY);
      f.Bool("NearClickPoint", m.NearClickPoint);
    }
    f.Int("LastOrder", g.orders.LastOrder);
    {
      // The driver's block after the frame's poll: screen pixels and buttons.
      f.Key("mouse");
      Fields m(out);
      m.Int("x", g.mouse.MouseCX);
      m.Int("y", g.mouse.MouseDX);
      m.Int("buttons", g.mouse.MouseBX);
    }
    f.Int("CraftCount", w.crafts.CraftCount);
    f.Key("crafts") << '[';
    for (int i = 1; i <= w.crafts.CraftCount; ++i) {
      if (i > 1) out << ",\n ";
      WriteCraft(out, w.crafts[i], i);
    }
    out << ']';
    f.Int("ExplosionCount", w.explosions.ExplosionCount);
    f.Key("explosions") << '[';
    for (int i = 1; i <= w.explosions.ExplosionCount; ++i) {
      if (i > 1) out << ", ";
      WriteExplosion(out, w.explosions.Explosions[i]);
    }
    out << ']';
    f.Int("MarkerCount", w.markers.MarkerCount);
    f.Key("markers") << '[';
    for (int i = 1; i <= w.markers.MarkerCount; ++i) {
      if (i > 1) out << ", ";
      WriteMarker(out, w.markers.Markers[i]);
    }
    out << ']';
  }
  out << '\n';
}
