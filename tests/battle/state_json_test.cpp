// The runner's state JSON, read back with the tests' JSON reader.
#include "tools/headless/state_json.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/kinds.h"
#include "platform/headless.h"
#include "shell/dos.h"
#include "shell/game.h"
#include "support/json.h"

namespace {

TEST(JsonReader, ReadsEveryKindOfValue) {
  JsonValue v = ParseJson(R"( {"n": -12.5e1, "i": 0, "big": 1e300, "t": true, "f": false,
      "z": null, "s": "a\"b\\c\/d\n\u00e9\ud83d\ude00", "a": [1, [2, 3], {}], "o": {"k": []}} )");
  EXPECT_EQ(v["n"].Number(), -125.0);
  EXPECT_EQ(v["i"].Int(), 0);
  EXPECT_EQ(v["big"].Number(), 1e300);
  EXPECT_TRUE(v["t"].Bool());
  EXPECT_FALSE(v["f"].Bool());
  EXPECT_TRUE(v["z"].IsNull());
  EXPECT_EQ(v["s"].String(), "a\"b\\c/d\n\xc3\xa9\xf0\x9f\x98\x80");
  EXPECT_EQ(v["a"].Size(), 3u);
  EXPECT_EQ(v["a"][1][1].Int(), 3);
  EXPECT_TRUE(v["a"][2].IsObject());
  EXPECT_EQ(v["o"]["k"].Size(), 0u);
  EXPECT_EQ(v.Keys(), (std::vector<std::string>{"n", "i", "big", "t", "f", "z", "s", "a", "o"}));
  EXPECT_TRUE(v.Has("o"));
  EXPECT_FALSE(v.Has("p"));
}

TEST(JsonReader, NumbersReadBackExactly) {
  for (double x : {0.1, -12.0, 1.0 / 3.0, 123456789.123456789, 5e-324, -1.7976931348623157e308}) {
    std::ostringstream text;
    text.precision(17);
    text << "[" << x << "]";
    EXPECT_EQ(ParseJson(text.str())[0].Number(), x) << text.str();
  }
  EXPECT_THROW(ParseJson("[1.5]")[0].Int(), JsonError);
}

TEST(JsonReader, MisuseAndBadTextThrow) {
  JsonValue v = ParseJson(R"({"a": [1], "s": "x"})");
  EXPECT_THROW(v["b"], JsonError);
  EXPECT_THROW(v["a"][1], JsonError);
  EXPECT_THROW(v["a"][-1], JsonError);
  EXPECT_THROW(v["s"].Number(), JsonError);
  EXPECT_THROW(v["a"]["x"], JsonError);
  EXPECT_THROW(v["s"].Size(), JsonError);
  for (const char* bad : {"", "[1,]", "{\"a\" 1}", "{\"a\": 1,}", "\"open", "[1] 2", "01", "-",
                          "1.", "[1e]", "tru", "{a: 1}", "\"\\x\"", "[\"\x01\"]", "nul"}) {
    EXPECT_THROW(ParseJson(bad), JsonError) << bad;
  }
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
  g.world.crafts[1].Selected = 2;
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
  JsonValue s = ParseJson(text.str());

  EXPECT_EQ(s["frame"].Int(), 120);
  EXPECT_EQ(s["ViewX"].Int(), -300);
  EXPECT_EQ(s["ViewY"].Int(), 45);
  EXPECT_EQ(s["CameraMode"].Int(), 2);
  EXPECT_EQ(s["CameraCraft"].Int(), 17);
  EXPECT_EQ(s["MapScale"].Int(), 42);
  EXPECT_EQ(s["PointedCraft"].Int(), 3);
  EXPECT_TRUE(s["GroupMode"].Bool());
  EXPECT_TRUE(s["ShowTargetLines"].Bool());
  EXPECT_EQ(s["BoxState"].Int(), 2);
  EXPECT_EQ(s["BoxX1"].Int(), -40000);
  EXPECT_EQ(s["BoxY1"].Int(), 30);
  EXPECT_EQ(s["BoxX2"].Int(), 250);
  EXPECT_EQ(s["BoxY2"].Int(), -7);
  EXPECT_EQ(s["BoxLeft"].Int(), 250);
  EXPECT_EQ(s["BoxTop"].Int(), -7);
  EXPECT_EQ(s["BoxRight"].Int(), 25536);
  EXPECT_EQ(s["BoxBottom"].Int(), 30);
  EXPECT_EQ(s["ClickPointX"].Int(), -1);
  EXPECT_EQ(s["ClickPointY"].Int(), 88);
  EXPECT_TRUE(s["NearClickPoint"].Bool());
  EXPECT_EQ(s["LastOrder"].Int(), 3);
  EXPECT_EQ(s["mouse"]["x"].Int(), 140);
  EXPECT_EQ(s["mouse"]["y"].Int(), 199);
  EXPECT_EQ(s["mouse"]["buttons"].Int(), 5);

  const CraftTable& table = g.world.crafts;
  ASSERT_EQ(s["CraftCount"].Int(), table.CraftCount);
  ASSERT_EQ(s["crafts"].Size(), table.CraftCount);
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
    const JsonValue& j = s["crafts"][i - 1];
    const Craft& c = table[i];
    SCOPED_TRACE(testing::Message() << "craft " << i);
    ASSERT_EQ(j.Keys(), keys);
    EXPECT_EQ(j["index"].Int(), i);
    EXPECT_EQ(j["LifeTime"].Int(), c.LifeTime);
    EXPECT_EQ(j["Slot"].Int(), c.Slot);
    EXPECT_EQ(j["Group"].Int(), c.Group);
    EXPECT_EQ(j["Side"].Int(), c.Side);
    EXPECT_EQ(j["Selected"].Int(), c.Selected);
    EXPECT_EQ(j["X"].Number(), c.X);
    EXPECT_EQ(j["Y"].Number(), c.Y);
    EXPECT_EQ(j["Heading"].Number(), c.Heading);
    EXPECT_EQ(j["Width"].Int(), c.Width);
    EXPECT_EQ(j["Height"].Int(), c.Height);
    EXPECT_EQ(j["Shield"].Int(), c.Shield);
    EXPECT_EQ(j["Hull"].Int(), c.Hull);
    EXPECT_EQ(j["MaxShield"].Int(), c.MaxShield);
    EXPECT_EQ(j["MaxHull"].Int(), c.MaxHull);
    EXPECT_EQ(j["Kind"].Int(), c.Kind);
    EXPECT_EQ(j["IdleTicks"].Int(), c.IdleTicks);
    EXPECT_EQ(j["Speed"].Number(), c.Speed);
    EXPECT_EQ(j["MaxSpeed"].Number(), c.MaxSpeed);
    EXPECT_EQ(j["TurnRate"].Number(), c.TurnRate);
    ASSERT_EQ(j["Weapons"].Size(), 2u);
    for (int w = 1; w <= 2; ++w) {
      const JsonValue& m = j["Weapons"][w - 1];
      EXPECT_EQ(m.Keys(), (std::vector<std::string>{"Type", "Cooldown", "Colour"}));
      EXPECT_EQ(m["Type"].Int(), c.Weapons[w].Type);
      EXPECT_EQ(m["Cooldown"].Int(), c.Weapons[w].Cooldown);
      EXPECT_EQ(m["Colour"].Int(), c.Weapons[w].Colour);
    }
    EXPECT_EQ(j["Mode"].Int(), c.Mode);
    EXPECT_EQ(j["SavedMode"].Int(), c.SavedMode);
    EXPECT_EQ(j["Target"].Int(), c.Target);
    EXPECT_EQ(j["SavedTarget"].Int(), c.SavedTarget);
    EXPECT_EQ(j["GoalX"].Number(), c.GoalX);
    EXPECT_EQ(j["GoalY"].Number(), c.GoalY);
    EXPECT_EQ(j["GoalBearing"].Number(), c.GoalBearing);
    EXPECT_EQ(j["GoalDistance"].Number(), c.GoalDistance);
    EXPECT_EQ(j["SavedGoalX"].Number(), c.SavedGoalX);
    EXPECT_EQ(j["SavedGoalY"].Number(), c.SavedGoalY);
    EXPECT_EQ(j["OffsetAngle"].Int(), c.OffsetAngle);
    EXPECT_EQ(j["OffsetDistance"].Int(), c.OffsetDistance);
    EXPECT_EQ(j["SavedOffsetAngle"].Int(), c.SavedOffsetAngle);
    EXPECT_EQ(j["SavedOffsetDistance"].Int(), c.SavedOffsetDistance);
    EXPECT_EQ(j["Dead"].Bool(), c.Dead);
    EXPECT_EQ(j["SinceHit"].Int(), c.SinceHit);
    sawProjectile = sawProjectile || c.Side >= 10;
  }
  EXPECT_TRUE(sawProjectile);

  const ExplosionTable& e = g.world.explosions;
  ASSERT_EQ(s["explosions"].Size(), e.ExplosionCount);
  for (int i = 1; i <= e.ExplosionCount; ++i) {
    const JsonValue& j = s["explosions"][i - 1];
    EXPECT_EQ(j.Keys(),
              (std::vector<std::string>{"X", "Y", "FramesLeft", "Kind", "Width", "Height"}));
    EXPECT_EQ(j["X"].Int(), e.Explosions[i].X);
    EXPECT_EQ(j["Y"].Int(), e.Explosions[i].Y);
    EXPECT_EQ(j["FramesLeft"].Int(), e.Explosions[i].FramesLeft);
    EXPECT_EQ(j["Kind"].Int(), e.Explosions[i].Kind);
    EXPECT_EQ(j["Width"].Int(), e.Explosions[i].Width);
    EXPECT_EQ(j["Height"].Int(), e.Explosions[i].Height);
  }
  const JsonValue& last = s["explosions"][e.ExplosionCount - 1];
  EXPECT_EQ(last["X"].Int(), -7);
  EXPECT_EQ(last["FramesLeft"].Int(), 7);

  ASSERT_EQ(s["markers"].Size(), 1u);
  const JsonValue& m = s["markers"][0];
  EXPECT_EQ(m.Keys(), (std::vector<std::string>{"Colour", "HalfWidth", "HalfHeight", "FramesLeft",
                                                "X", "Y", "InWorld"}));
  EXPECT_EQ(m["Colour"].Int(), 70);
  EXPECT_EQ(m["HalfWidth"].Int(), 6);
  EXPECT_EQ(m["HalfHeight"].Int(), 5);
  EXPECT_EQ(m["FramesLeft"].Int(), 20);
  EXPECT_EQ(m["X"].Int(), 100);
  EXPECT_EQ(m["Y"].Int(), -51);
  EXPECT_FALSE(m["InWorld"].Bool());
}

TEST_F(StateJson, AnEmptyBattleIsStillAWholeDocument) {
  std::ostringstream text;
  WriteStateJson(*game, 0, text);
  JsonValue s = ParseJson(text.str());
  EXPECT_EQ(s["frame"].Int(), 0);
  EXPECT_EQ(s["CraftCount"].Int(), 0);
  EXPECT_EQ(s["crafts"].Size(), 0u);
  EXPECT_EQ(s["explosions"].Size(), 0u);
  EXPECT_EQ(s["markers"].Size(), 0u);
  EXPECT_EQ(s["MapScale"].Int(), 9);
  EXPECT_EQ(s["CameraMode"].Int(), 1);
  EXPECT_FALSE(s["GroupMode"].Bool());
}

}  // namespace
