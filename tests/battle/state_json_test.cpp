// The runner's state JSON, read back with nlohmann-json.
#include "platform/files/state_json.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/kinds.h"
#include "platform/headless/headless.h"
#include "shell/dos.h"
#include "shell/game.h"

namespace {

// Read back with the order of each object's keys kept.
using Json = nlohmann::ordered_json;

// A whole number of the state: the writer writes it without a point or an
// exponent, so it reads back as an integer.
int64_t Int(const Json& v) {
  // Also rejects a number such as -12.0, which parses as a real, so a field that changes from
  // whole to real is noticed. The exception fails the running test with the offending value in its
  // message.
  if (!v.is_number_integer()) throw std::runtime_error("not a whole number: " + v.dump());
  return v.get<int64_t>();
}

// The names come in the order in which they were written, because Json is the ordered variant;
// comparing the result with a list checks order, missing keys and extra keys at once.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items())
    keys.push_back(key);
  return keys;
}

// Builds a whole Game on the headless backend, with the output of Dos caught in a string stream.
// No frame runs by itself; the tests set the state and call the writer.
class StateJson : public ::testing::Test {
 protected:
  StateJson()
      : backend(true), pc(backend), dos(".", out, ""), game(std::make_unique<Game>(pc, dos)) {}

  // The order of these members matters: they are built from top to bottom and destroyed in
  // reverse. pc takes the backend, dos takes out, and game takes pc and dos, so each must come
  // after what it is given.
  HeadlessBackend backend;
  PC pc;
  std::ostringstream out;
  Dos dos;
  std::unique_ptr<Game> game;
};

// Sets up a battle with known values, writes it, parses the text again and compares field by field
// with the live records. The comparison reads the game itself, so nothing may change the state
// between writing and checking.
TEST_F(StateJson, HoldsEveryFieldAndReadsBack) {
  Game& g = *game;
  // The sine and cosine tables have to be filled before the fleets are made and moved, since both
  // steps are given them.
  InitSinTable(g.tables);
  InitCosTable(g.tables);
  // Seed and number of frames together decide whether a shot is in flight when the state is
  // written; after changing either, the projectile check further down may no longer hold.
  SeedRandom(g.rng, 99);
  CreateOpeningFleets(g.world.crafts, g.rng, g.tables);
  // Send the player's ships at the enemy so that shots fly.
  for (int c = 1; c <= g.world.crafts.CraftCount; ++c) {
    if (g.world.crafts[c].Side != 1) continue;
    // Cleared before SetMode so that the current goal is saved and not a target's position; the
    // new goal is set afterwards.
    g.world.crafts[c].Target = 0;
    SetMode(g.world.crafts, ModeMove, c);
    g.world.crafts[c].GoalX = 400;
    g.world.crafts[c].GoalY = 400;
  }
  for (int frame = 0; frame < 300; ++frame)
    UpdateWorld(g.world, g.rng, g.tables);
  // Everything from here on is set after the last update, so no frame can change it before it is
  // written. -12.0 is a whole number held in a real field, for the check on the text.
  g.world.crafts[1].X = -12.0;
  g.world.crafts[1].Selected = CraftSelected;
  // Added last, so it is the final entry of the table, with its frame counter still untouched.
  AddExplosion(g.world.explosions, -7, 30, 1);
  AddMarker(g.world.markers, 100.4, -50.5, 70, 6, 5, false);
  g.view.ViewX = -300;
  g.view.ViewY = 45;
  // 2 here, 42 for MapScale and true for GroupMode differ from the 1, 9 and false of a fresh game,
  // so values left at their defaults would be noticed.
  g.world.CameraMode = 2;
  g.world.CameraCraft = 17;
  g.alt.MapScale = 42;
  g.command.PointedCraft = 3;
  g.command.GroupMode = true;
  g.draw.ShowTargetLines = true;
  g.mouseState.BoxState = 2;
  g.mouseState.BoxX1 = -40000;  // a world corner beyond the 16 bits of the sorted box
  g.mouseState.BoxY1 = 30;
  g.mouseState.BoxX2 = 250;
  g.mouseState.BoxY2 = -7;
  // The sorted box holds 16-bit values: -40000 + 65536 = 25536, which makes the corner at 250 the
  // left side and the wrapped one the right. The corners above keep the full -40000, and both
  // forms must come out as they are stored.
  g.mouseState.BoxLeft = 250;
  g.mouseState.BoxTop = -7;
  g.mouseState.BoxRight = 25536;
  g.mouseState.BoxBottom = 30;
  g.mouseState.ClickPointX = -1;
  g.mouseState.ClickPointY = 88;
  g.mouseState.NearClickPoint = true;
  g.orders.LastOrder = 3;
  g.mouse.MouseCX = 140;
  g.mouse.MouseDX = 199;
  g.mouse.MouseBX = 5;

  std::ostringstream text;
  WriteStateJson(g, 120, text);
  // Looked up in the raw text, because after parsing -12.0 and -12 would compare as equal numbers.
  EXPECT_NE(text.str().find("\"X\": -12.0,"), std::string::npos) << "whole reals stay reals";
  Json s = Json::parse(text.str());

  EXPECT_EQ(Int(s.at("frame")), 120);
  EXPECT_EQ(Int(s.at("ViewX")), -300);
  EXPECT_EQ(Int(s.at("ViewY")), 45);
  EXPECT_EQ(Int(s.at("CameraMode")), 2);
  EXPECT_EQ(Int(s.at("CameraCraft")), 17);
  EXPECT_EQ(Int(s.at("MapScale")), 42);
  EXPECT_EQ(Int(s.at("PointedCraft")), 3);
  EXPECT_TRUE(s.at("GroupMode").get<bool>());
  EXPECT_TRUE(s.at("ShowTargetLines").get<bool>());
  EXPECT_EQ(Int(s.at("BoxState")), 2);
  EXPECT_EQ(Int(s.at("BoxX1")), -40000);
  EXPECT_EQ(Int(s.at("BoxY1")), 30);
  EXPECT_EQ(Int(s.at("BoxX2")), 250);
  EXPECT_EQ(Int(s.at("BoxY2")), -7);
  EXPECT_EQ(Int(s.at("BoxLeft")), 250);
  EXPECT_EQ(Int(s.at("BoxTop")), -7);
  EXPECT_EQ(Int(s.at("BoxRight")), 25536);
  EXPECT_EQ(Int(s.at("BoxBottom")), 30);
  EXPECT_EQ(Int(s.at("ClickPointX")), -1);
  EXPECT_EQ(Int(s.at("ClickPointY")), 88);
  EXPECT_TRUE(s.at("NearClickPoint").get<bool>());
  EXPECT_EQ(Int(s.at("LastOrder")), 3);
  // The register-like names do not appear in the output: MouseCX is written as x, MouseDX as y and
  // MouseBX as buttons.
  EXPECT_EQ(Int(s.at("mouse").at("x")), 140);
  EXPECT_EQ(Int(s.at("mouse").at("y")), 199);
  EXPECT_EQ(Int(s.at("mouse").at("buttons")), 5);

  const CraftTable& table = g.world.crafts;
  // ASSERT, because the loop below takes its bounds from the table and would reach past a shorter
  // array.
  ASSERT_EQ(Int(s.at("CraftCount")), table.CraftCount);
  ASSERT_EQ(s.at("crafts").size(), table.CraftCount);
  // The field lists below name every field of the records: a record that
  // grows must be written by platform/files/state_json.cpp and listed here.
  static_assert(sizeof(Craft) == 160,
                "Craft has changed: add its new field to this list and to WriteCraft in "
                "platform/files/state_json.cpp, then update this size");
  // The sizes include padding and depend on the platform's alignment. A small new field may fit
  // into padding and leave the size unchanged, so the assertion is a reminder and not a full
  // guard.
  static_assert(sizeof(Explosion) == 16,
                "Explosion has changed: add its new field to this test's list and to "
                "WriteExplosion in platform/files/state_json.cpp, then update this size");
  static_assert(sizeof(Marker) == 20,
                "Marker has changed: add its new field to this test's list and to WriteMarker "
                "in platform/files/state_json.cpp, then update this size");
  // The order counts as well as the names. index is not a field of the record; it is the craft's
  // place in the table.
  const std::vector<std::string> keys = {"index",
                                         "LifeTime",
                                         "Slot",
                                         "Group",
                                         "Side",
                                         "Selected",
                                         "X",
                                         "Y",
                                         "Heading",
                                         "Width",
                                         "Height",
                                         "Shield",
                                         "Hull",
                                         "MaxShield",
                                         "MaxHull",
                                         "Kind",
                                         "IdleTicks",
                                         "Speed",
                                         "MaxSpeed",
                                         "TurnRate",
                                         "Weapons",
                                         "Mode",
                                         "SavedMode",
                                         "Target",
                                         "SavedTarget",
                                         "GoalX",
                                         "GoalY",
                                         "GoalBearing",
                                         "GoalDistance",
                                         "SavedGoalX",
                                         "SavedGoalY",
                                         "OffsetAngle",
                                         "OffsetDistance",
                                         "SavedOffsetAngle",
                                         "SavedOffsetDistance",
                                         "Dead",
                                         "SinceHit"};
  // Ships and projectiles share the table and the same keys, so the run has to contain both kinds
  // of entry.
  bool sawProjectile = false;
  for (int i = 1; i <= table.CraftCount; ++i) {
    // Crafts count from 1 in the table and from 0 in the JSON array, so craft 1 is element 0.
    const Json& j = s.at("crafts").at(i - 1);
    const Craft& c = table[i];
    SCOPED_TRACE(testing::Message() << "craft " << i);
    // Checked first and as an ASSERT: if a key is missing, the at() calls below would throw
    // instead of giving a readable failure.
    ASSERT_EQ(Keys(j), keys);
    EXPECT_EQ(Int(j.at("index")), i);
    EXPECT_EQ(Int(j.at("LifeTime")), c.LifeTime);
    EXPECT_EQ(Int(j.at("Slot")), c.Slot);
    EXPECT_EQ(Int(j.at("Group")), c.Group);
    EXPECT_EQ(Int(j.at("Side")), c.Side);
    EXPECT_EQ(Int(j.at("Selected")), c.Selected);
    // Reals are compared without a tolerance, so the writer has to give enough digits for the same
    // double to come back.
    EXPECT_EQ(j.at("X").get<double>(), c.X);
    EXPECT_EQ(j.at("Y").get<double>(), c.Y);
    EXPECT_EQ(j.at("Heading").get<double>(), c.Heading);
    EXPECT_EQ(Int(j.at("Width")), c.Width);
    EXPECT_EQ(Int(j.at("Height")), c.Height);
    EXPECT_EQ(Int(j.at("Shield")), c.Shield);
    EXPECT_EQ(Int(j.at("Hull")), c.Hull);
    EXPECT_EQ(Int(j.at("MaxShield")), c.MaxShield);
    EXPECT_EQ(Int(j.at("MaxHull")), c.MaxHull);
    EXPECT_EQ(Int(j.at("Kind")), c.Kind);
    EXPECT_EQ(Int(j.at("IdleTicks")), c.IdleTicks);
    EXPECT_EQ(j.at("Speed").get<double>(), c.Speed);
    EXPECT_EQ(j.at("MaxSpeed").get<double>(), c.MaxSpeed);
    EXPECT_EQ(j.at("TurnRate").get<double>(), c.TurnRate);
    ASSERT_EQ(j.at("Weapons").size(), 2u);
    // The two mounts also count from 1 in the record and from 0 in the array.
    for (int w = 1; w <= 2; ++w) {
      const Json& m = j.at("Weapons").at(w - 1);
      EXPECT_EQ(Keys(m), (std::vector<std::string>{"Type", "Cooldown", "Colour"}));
      EXPECT_EQ(Int(m.at("Type")), c.Weapons[w].Type);
      EXPECT_EQ(Int(m.at("Cooldown")), c.Weapons[w].Cooldown);
      EXPECT_EQ(Int(m.at("Colour")), c.Weapons[w].Colour);
    }
    EXPECT_EQ(Int(j.at("Mode")), c.Mode);
    EXPECT_EQ(Int(j.at("SavedMode")), c.SavedMode);
    EXPECT_EQ(Int(j.at("Target")), c.Target);
    EXPECT_EQ(Int(j.at("SavedTarget")), c.SavedTarget);
    EXPECT_EQ(j.at("GoalX").get<double>(), c.GoalX);
    EXPECT_EQ(j.at("GoalY").get<double>(), c.GoalY);
    EXPECT_EQ(j.at("GoalBearing").get<double>(), c.GoalBearing);
    EXPECT_EQ(j.at("GoalDistance").get<double>(), c.GoalDistance);
    EXPECT_EQ(j.at("SavedGoalX").get<double>(), c.SavedGoalX);
    EXPECT_EQ(j.at("SavedGoalY").get<double>(), c.SavedGoalY);
    EXPECT_EQ(Int(j.at("OffsetAngle")), c.OffsetAngle);
    EXPECT_EQ(Int(j.at("OffsetDistance")), c.OffsetDistance);
    EXPECT_EQ(Int(j.at("SavedOffsetAngle")), c.SavedOffsetAngle);
    EXPECT_EQ(Int(j.at("SavedOffsetDistance")), c.SavedOffsetDistance);
    EXPECT_EQ(j.at("Dead").get<bool>(), c.Dead);
    EXPECT_EQ(Int(j.at("SinceHit")), c.SinceHit);
    sawProjectile = sawProjectile || IsProjectile(c);
  }
  // Makes sure that the comparison above covered at least one shot and not ships alone.
  EXPECT_TRUE(sawProjectile);

  const ExplosionTable& e = g.world.explosions;
  // The battle may have left explosions of its own, so the number is taken from the table and not
  // written here as a literal.
  ASSERT_EQ(s.at("explosions").size(), e.ExplosionCount);
  for (int i = 1; i <= e.ExplosionCount; ++i) {
    const Json& j = s.at("explosions").at(i - 1);
    EXPECT_EQ(Keys(j),
              (std::vector<std::string>{"X", "Y", "FramesLeft", "Kind", "Width", "Height"}));
    EXPECT_EQ(Int(j.at("X")), e.Explosions[i].X);
    EXPECT_EQ(Int(j.at("Y")), e.Explosions[i].Y);
    EXPECT_EQ(Int(j.at("FramesLeft")), e.Explosions[i].FramesLeft);
    EXPECT_EQ(Int(j.at("Kind")), e.Explosions[i].Kind);
    EXPECT_EQ(Int(j.at("Width")), e.Explosions[i].Width);
    EXPECT_EQ(Int(j.at("Height")), e.Explosions[i].Height);
  }
  // The explosion added by hand is the last one. It has seen no update, so it still has all 7
  // frames it started with.
  const Json& last = s.at("explosions").at(e.ExplosionCount - 1);
  EXPECT_EQ(Int(last.at("X")), -7);
  EXPECT_EQ(Int(last.at("FramesLeft")), 7);

  // Exactly one marker: the one added by hand after the frames had run.
  ASSERT_EQ(s.at("markers").size(), 1u);
  const Json& m = s.at("markers").at(0);
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"Colour", "HalfWidth", "HalfHeight", "FramesLeft",
                                               "X", "Y", "InWorld"}));
  EXPECT_EQ(Int(m.at("Colour")), 70);
  EXPECT_EQ(Int(m.at("HalfWidth")), 6);
  EXPECT_EQ(Int(m.at("HalfHeight")), 5);
  // The call that added the marker passed no duration, so the 20 frames come from AddMarker.
  EXPECT_EQ(Int(m.at("FramesLeft")), 20);
  EXPECT_EQ(Int(m.at("X")), 100);
  // Marker positions are rounded to whole numbers with halves going away from zero: 100.4 becomes
  // 100 and -50.5 becomes -51.
  EXPECT_EQ(Int(m.at("Y")), -51);
  EXPECT_FALSE(m.at("InWorld").get<bool>());
}

// Nothing is set up here, not even the angle tables, so the writer has to manage with a game that
// was only constructed. The three lists must be present and empty, since at() throws on a missing
// key.
TEST_F(StateJson, AnEmptyBattleIsStillAWholeDocument) {
  std::ostringstream text;
  WriteStateJson(*game, 0, text);
  Json s = Json::parse(text.str());
  EXPECT_EQ(Int(s.at("frame")), 0);
  EXPECT_EQ(Int(s.at("CraftCount")), 0);
  EXPECT_EQ(s.at("crafts").size(), 0u);
  EXPECT_EQ(s.at("explosions").size(), 0u);
  EXPECT_EQ(s.at("markers").size(), 0u);
  // The values of a game that has only been constructed; a new default for the map scale or the
  // camera mode has to be changed here too.
  EXPECT_EQ(Int(s.at("MapScale")), 9);
  EXPECT_EQ(Int(s.at("CameraMode")), 1);
  EXPECT_FALSE(s.at("GroupMode").get<bool>());
}

}  // namespace
