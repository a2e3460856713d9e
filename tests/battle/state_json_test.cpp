// The runner's state JSON, read back with nlohmann-json.
#include "tools/headless/state_json.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/kinds.h"
#include "platform/headless.h"
#include "shell/dos.h"
#include "shell/game.h"

namespace {

// Read back with the order of each object's keys kept.
using Json = nlohmann::ordered_json;

std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items())
    keys.push_back(key);
  return keys;
}

class StateJson : public ::testing::Test {
 protected:
  StateJson()
      : backend(true), pc(backend), dos(".", out, ""), game(std::make_unique<Game>(pc, dos)) {}

  HeadlessBackend backend;
  PC pc;
  std::ostringstream out;
  Dos dos;
  std::unique_ptr<Game> game;
};

TEST_F(StateJson, HoldsEveryFieldAndReadsBack) {
  Game& g = *game;
  InitSinTable(g.tables);
  InitCosTable(g.tables);
  SeedRandom(g.rng, 99);
  CreateOpeningFleets(g.world.crafts, g.rng, g.tables);
  // Send the player's ships at the enemy so that shots fly.
  for (int c = 1; c <= g.world.crafts.CraftCount; ++c) {
    if (g.world.crafts[c].Side != 1) continue;
    g.world.crafts[c].Target = 0;
    SetMode(g.world.crafts, ModeMove, c);
    g.world.crafts[c].GoalX = 400;
    g.world.crafts[c].GoalY = 400;
  }
  for (int frame = 0; frame < 300; ++frame)
    UpdateWorld(g.world, g.rng, g.tables);
  g.world.crafts[1].X = -12.0;
  g.world.crafts[1].Selected = CraftSelected;
  AddExplosion(g.world.explosions, -7, 30, 1);
  AddMarker(g.world.markers, 100.4, -50.5, 70, 6, 5, false);
  g.view.ViewX = -300;
  g.view.ViewY = 45;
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
  EXPECT_NE(text.str().find("\"X\": -12.0,"), std::string::npos) << "whole reals stay reals";
  Json s = Json::parse(text.str());

  EXPECT_EQ(s.at("frame").get<int64_t>(), 120);
  EXPECT_EQ(s.at("ViewX").get<int64_t>(), -300);
  EXPECT_EQ(s.at("ViewY").get<int64_t>(), 45);
  EXPECT_EQ(s.at("CameraMode").get<int64_t>(), 2);
  EXPECT_EQ(s.at("CameraCraft").get<int64_t>(), 17);
  EXPECT_EQ(s.at("MapScale").get<int64_t>(), 42);
  EXPECT_EQ(s.at("PointedCraft").get<int64_t>(), 3);
  EXPECT_TRUE(s.at("GroupMode").get<bool>());
  EXPECT_TRUE(s.at("ShowTargetLines").get<bool>());
  EXPECT_EQ(s.at("BoxState").get<int64_t>(), 2);
  EXPECT_EQ(s.at("BoxX1").get<int64_t>(), -40000);
  EXPECT_EQ(s.at("BoxY1").get<int64_t>(), 30);
  EXPECT_EQ(s.at("BoxX2").get<int64_t>(), 250);
  EXPECT_EQ(s.at("BoxY2").get<int64_t>(), -7);
  EXPECT_EQ(s.at("BoxLeft").get<int64_t>(), 250);
  EXPECT_EQ(s.at("BoxTop").get<int64_t>(), -7);
  EXPECT_EQ(s.at("BoxRight").get<int64_t>(), 25536);
  EXPECT_EQ(s.at("BoxBottom").get<int64_t>(), 30);
  EXPECT_EQ(s.at("ClickPointX").get<int64_t>(), -1);
  EXPECT_EQ(s.at("ClickPointY").get<int64_t>(), 88);
  EXPECT_TRUE(s.at("NearClickPoint").get<bool>());
  EXPECT_EQ(s.at("LastOrder").get<int64_t>(), 3);
  EXPECT_EQ(s.at("mouse").at("x").get<int64_t>(), 140);
  EXPECT_EQ(s.at("mouse").at("y").get<int64_t>(), 199);
  EXPECT_EQ(s.at("mouse").at("buttons").get<int64_t>(), 5);

  const CraftTable& table = g.world.crafts;
  ASSERT_EQ(s.at("CraftCount").get<int64_t>(), table.CraftCount);
  ASSERT_EQ(s.at("crafts").size(), table.CraftCount);
  // The field lists below name every field of the records: a record that
  // grows must be written by tools/headless/state_json.cpp and listed here.
  static_assert(sizeof(Craft) == 160,
                "Craft has changed: add its new field to this list and to WriteCraft in "
                "tools/headless/state_json.cpp, then update this size");
  static_assert(sizeof(Explosion) == 16,
                "Explosion has changed: add its new field to this test's list and to "
                "WriteExplosion in tools/headless/state_json.cpp, then update this size");
  static_assert(sizeof(Marker) == 20,
                "Marker has changed: add its new field to this test's list and to WriteMarker "
                "in tools/headless/state_json.cpp, then update this size");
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
  bool sawProjectile = false;
  for (int i = 1; i <= table.CraftCount; ++i) {
    const Json& j = s.at("crafts").at(i - 1);
    const Craft& c = table[i];
    SCOPED_TRACE(testing::Message() << "craft " << i);
    ASSERT_EQ(Keys(j), keys);
    EXPECT_EQ(j.at("index").get<int64_t>(), i);
    EXPECT_EQ(j.at("LifeTime").get<int64_t>(), c.LifeTime);
    EXPECT_EQ(j.at("Slot").get<int64_t>(), c.Slot);
    EXPECT_EQ(j.at("Group").get<int64_t>(), c.Group);
    EXPECT_EQ(j.at("Side").get<int64_t>(), c.Side);
    EXPECT_EQ(j.at("Selected").get<int64_t>(), c.Selected);
    EXPECT_EQ(j.at("X").get<double>(), c.X);
    EXPECT_EQ(j.at("Y").get<double>(), c.Y);
    EXPECT_EQ(j.at("Heading").get<double>(), c.Heading);
    EXPECT_EQ(j.at("Width").get<int64_t>(), c.Width);
    EXPECT_EQ(j.at("Height").get<int64_t>(), c.Height);
    EXPECT_EQ(j.at("Shield").get<int64_t>(), c.Shield);
    EXPECT_EQ(j.at("Hull").get<int64_t>(), c.Hull);
    EXPECT_EQ(j.at("MaxShield").get<int64_t>(), c.MaxShield);
    EXPECT_EQ(j.at("MaxHull").get<int64_t>(), c.MaxHull);
    EXPECT_EQ(j.at("Kind").get<int64_t>(), c.Kind);
    EXPECT_EQ(j.at("IdleTicks").get<int64_t>(), c.IdleTicks);
    EXPECT_EQ(j.at("Speed").get<double>(), c.Speed);
    EXPECT_EQ(j.at("MaxSpeed").get<double>(), c.MaxSpeed);
    EXPECT_EQ(j.at("TurnRate").get<double>(), c.TurnRate);
    ASSERT_EQ(j.at("Weapons").size(), 2u);
    for (int w = 1; w <= 2; ++w) {
      const Json& m = j.at("Weapons").at(w - 1);
      EXPECT_EQ(Keys(m), (std::vector<std::string>{"Type", "Cooldown", "Colour"}));
      EXPECT_EQ(m.at("Type").get<int64_t>(), c.Weapons[w].Type);
      EXPECT_EQ(m.at("Cooldown").get<int64_t>(), c.Weapons[w].Cooldown);
      EXPECT_EQ(m.at("Colour").get<int64_t>(), c.Weapons[w].Colour);
    }
    EXPECT_EQ(j.at("Mode").get<int64_t>(), c.Mode);
    EXPECT_EQ(j.at("SavedMode").get<int64_t>(), c.SavedMode);
    EXPECT_EQ(j.at("Target").get<int64_t>(), c.Target);
    EXPECT_EQ(j.at("SavedTarget").get<int64_t>(), c.SavedTarget);
    EXPECT_EQ(j.at("GoalX").get<double>(), c.GoalX);
    EXPECT_EQ(j.at("GoalY").get<double>(), c.GoalY);
    EXPECT_EQ(j.at("GoalBearing").get<double>(), c.GoalBearing);
    EXPECT_EQ(j.at("GoalDistance").get<double>(), c.GoalDistance);
    EXPECT_EQ(j.at("SavedGoalX").get<double>(), c.SavedGoalX);
    EXPECT_EQ(j.at("SavedGoalY").get<double>(), c.SavedGoalY);
    EXPECT_EQ(j.at("OffsetAngle").get<int64_t>(), c.OffsetAngle);
    EXPECT_EQ(j.at("OffsetDistance").get<int64_t>(), c.OffsetDistance);
    EXPECT_EQ(j.at("SavedOffsetAngle").get<int64_t>(), c.SavedOffsetAngle);
    EXPECT_EQ(j.at("SavedOffsetDistance").get<int64_t>(), c.SavedOffsetDistance);
    EXPECT_EQ(j.at("Dead").get<bool>(), c.Dead);
    EXPECT_EQ(j.at("SinceHit").get<int64_t>(), c.SinceHit);
    sawProjectile = sawProjectile || IsProjectile(c);
  }
  EXPECT_TRUE(sawProjectile);

  const ExplosionTable& e = g.world.explosions;
  ASSERT_EQ(s.at("explosions").size(), e.ExplosionCount);
  for (int i = 1; i <= e.ExplosionCount; ++i) {
    const Json& j = s.at("explosions").at(i - 1);
    EXPECT_EQ(Keys(j),
              (std::vector<std::string>{"X", "Y", "FramesLeft", "Kind", "Width", "Height"}));
    EXPECT_EQ(j.at("X").get<int64_t>(), e.Explosions[i].X);
    EXPECT_EQ(j.at("Y").get<int64_t>(), e.Explosions[i].Y);
    EXPECT_EQ(j.at("FramesLeft").get<int64_t>(), e.Explosions[i].FramesLeft);
    EXPECT_EQ(j.at("Kind").get<int64_t>(), e.Explosions[i].Kind);
    EXPECT_EQ(j.at("Width").get<int64_t>(), e.Explosions[i].Width);
    EXPECT_EQ(j.at("Height").get<int64_t>(), e.Explosions[i].Height);
  }
  const Json& last = s.at("explosions").at(e.ExplosionCount - 1);
  EXPECT_EQ(last.at("X").get<int64_t>(), -7);
  EXPECT_EQ(last.at("FramesLeft").get<int64_t>(), 7);

  ASSERT_EQ(s.at("markers").size(), 1u);
  const Json& m = s.at("markers").at(0);
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"Colour", "HalfWidth", "HalfHeight", "FramesLeft",
                                               "X", "Y", "InWorld"}));
  EXPECT_EQ(m.at("Colour").get<int64_t>(), 70);
  EXPECT_EQ(m.at("HalfWidth").get<int64_t>(), 6);
  EXPECT_EQ(m.at("HalfHeight").get<int64_t>(), 5);
  EXPECT_EQ(m.at("FramesLeft").get<int64_t>(), 20);
  EXPECT_EQ(m.at("X").get<int64_t>(), 100);
  EXPECT_EQ(m.at("Y").get<int64_t>(), -51);
  EXPECT_FALSE(m.at("InWorld").get<bool>());
}

TEST_F(StateJson, AnEmptyBattleIsStillAWholeDocument) {
  std::ostringstream text;
  WriteStateJson(*game, 0, text);
  Json s = Json::parse(text.str());
  EXPECT_EQ(s.at("frame").get<int64_t>(), 0);
  EXPECT_EQ(s.at("CraftCount").get<int64_t>(), 0);
  EXPECT_EQ(s.at("crafts").size(), 0u);
  EXPECT_EQ(s.at("explosions").size(), 0u);
  EXPECT_EQ(s.at("markers").size(), 0u);
  EXPECT_EQ(s.at("MapScale").get<int64_t>(), 9);
  EXPECT_EQ(s.at("CameraMode").get<int64_t>(), 1);
  EXPECT_FALSE(s.at("GroupMode").get<bool>());
}

}  // namespace
