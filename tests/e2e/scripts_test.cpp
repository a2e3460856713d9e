// Whole sessions played from the scripts in tests/scripts on the game's own
// data: what the player does with mouse and keys, and what the battle's state
// and the screen show for it, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "draw/view.h"
#include "lib/lines.h"
#include "support/fixture.h"
#include "support/session.h"

namespace {

namespace fs = std::filesystem;
using session::Area;
using session::Craft;
using session::Frames;
using session::GoalDistance;
using session::Pixel;
using session::PixelAt;
using session::Played;
using session::Selected;

// Offsets of a move order reach at most MoveSpread - 1 = 69 pixels.
constexpr double kMaxSpread = 69.0 + 1e-9;

// Takes the bare script name and adds the folder and ".txt" itself, so "alt_map" becomes
// scripts/alt_map.txt under KESTROM_TEST_DIR.
fs::path Script(const std::string& name) {
  return fs::path(KESTROM_TEST_DIR) / "scripts" / (name + ".txt");
}

// Uses one name for both the session and its script. The states and dumps lists must name the
// frames that a test later reads with State and Dump, so a new check on another frame needs that
// frame added here first. A test that plays one script under two session names has to call
// session::Play directly.
Played Play(const std::string& name, int frames, const std::vector<int>& states,
            const std::vector<int>& dumps = {}) {
  return session::Play(name, Script(name), frames, states, dumps);
}

// The crafts of a state that satisfy a condition, in table order.
template <typename Pred>
std::vector<int> CraftsWhere(const Json& state, Pred pred) {
  std::vector<int> v;
  // Craft indices start at 1, so the loop runs up to and including the size. The result is in
  // ascending order, which lets the tests compare it directly with what Selected returns.
  for (int i = 1; i <= static_cast<int>(state.at("crafts").size()); ++i) {
    if (pred(Craft(state, i))) v.push_back(i);
  }
  return v;
}

// In these tests side 1 is the player's fleet and side 2 the enemy's. The index counts from 1, as
// for Craft.
int Side(const Json& state, int i) {
  return static_cast<int>(Craft(state, i).at("Side").get<int64_t>());
}

// Every pixel of the list has the colour, apart from those under the areas
// that the frame draws over the scene afterwards.
void ExpectPixels(const Page& page, const std::vector<Pixel>& pixels, uint8_t colour,
                  const std::vector<Area>& covered, const std::string& what) {
  int checked = 0;
  for (const Pixel& p : pixels) {
    // What lies under the cursor or an overlay says nothing about the scene below it, so such
    // pixels are passed over instead of being compared.
    if (std::any_of(covered.begin(), covered.end(),
                    [&](const Area& a) { return a.Contains(p.first, p.second); }))
      continue;
    ++checked;
    EXPECT_EQ(PixelAt(page, p.first, p.second), colour)
        << what << " at (" << p.first << ", " << p.second << ")";
  }
  // Without this count a list lying wholly under covered areas would pass with nothing compared.
  EXPECT_GT(checked, 0) << what << ": every pixel covered";
}

// Counts in the battle view's columns, 0 to BattleViewRight, and leaves out the panel to the right
// of them, whose colours would disturb the result.
int CountColour(const Page& page, uint8_t colour) {
  int n = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x <= BattleViewRight; ++x)
      n += PixelAt(page, x, y) == colour;
  }
  return n;
}

// The expected values for ExpectMarker, filled by position in braces, so the order of the fields
// matters. With InWorld true X and Y are world coordinates; with false they are a place on the
// screen, as for an order given on the map.
struct ExpectedMarker {
  int X;
  int Y;
  int Colour;
  int HalfWidth;
  int HalfHeight;
  int FramesLeft;
  bool InWorld;
};

// Uses EXPECT throughout, so one run reports each field that differs and not just the first.
void ExpectMarker(const Json& m, const ExpectedMarker& e, const std::string& what) {
  EXPECT_EQ(m.at("X").get<int64_t>(), e.X) << what;
  EXPECT_EQ(m.at("Y").get<int64_t>(), e.Y) << what;
  EXPECT_EQ(m.at("Colour").get<int64_t>(), e.Colour) << what;
  EXPECT_EQ(m.at("HalfWidth").get<int64_t>(), e.HalfWidth) << what;
  EXPECT_EQ(m.at("HalfHeight").get<int64_t>(), e.HalfHeight) << what;
  EXPECT_EQ(m.at("FramesLeft").get<int64_t>(), e.FramesLeft) << what;
  EXPECT_EQ(m.at("InWorld").get<bool>(), e.InWorld) << what;
}

// The last marker of a state.
const Json& NewestMarker(const Json& state) {
  // Markers are appended at the end, so the newest has the highest index. The state must hold at
  // least one, as the index is the size minus one.
  return state.at("markers").at(state.at("markers").size() - 1);
}

TEST(ScriptSession, BoxSelectsTheOwnShipsInsideItAndClicksOnEmptySpaceClearUnlessShift) {
  const Played p = Play("box_select_group", 54, {24, 25, 30, 31, 32, 33, 40, 41, 48, 53});

  // The view's corner stands at (-192, -192), so a screen point becomes a world point by taking
  // 192 from both coordinates. The sums below depend on this.
  for (int f : {24, 25}) {
    EXPECT_EQ(p.State(f).at("ViewX").get<int64_t>(), -192) << f;
    EXPECT_EQ(p.State(f).at("ViewY").get<int64_t>(), -192) << f;
  }
  const Json& press = p.State(30);
  EXPECT_EQ(press.at("BoxState").get<int64_t>(), 1);
  // The box is kept in world coordinates: a press at screen column 20 gives 20 - 192 = -172.
  EXPECT_EQ(press.at("BoxX1").get<int64_t>(), 20 - 192);
  EXPECT_EQ(press.at("BoxY1").get<int64_t>(), 20 - 192);
  for (int f : {31, 32}) {
    EXPECT_EQ(p.State(f).at("BoxState").get<int64_t>(), 1) << f;
    EXPECT_LE(p.State(f).at("mouse").at("x").get<int64_t>(), BattleViewRight) << f;
  }

  // The box closes in frame 33 with the sizes the ships were drawn with in frame 32.
  const Json& before = p.State(32);
  const Json& closed = p.State(33);
  EXPECT_EQ(closed.at("BoxState").get<int64_t>(), 0);
  EXPECT_EQ(closed.at("BoxLeft").get<int64_t>(), -172);
  EXPECT_EQ(closed.at("BoxTop").get<int64_t>(), -172);
  // The release at screen (170, 150) gives the world corner (-22, -42), so the box spans -172 to
  // -22 across and -172 to -42 down.
  EXPECT_EQ(closed.at("BoxRight").get<int64_t>(), 170 - 192);
  EXPECT_EQ(closed.at("BoxBottom").get<int64_t>(), 150 - 192);
  const auto l = static_cast<double>(closed.at("BoxLeft").get<int64_t>());
  const auto t = static_cast<double>(closed.at("BoxTop").get<int64_t>());
  const auto r = static_cast<double>(closed.at("BoxRight").get<int64_t>());
  const auto b = static_cast<double>(closed.at("BoxBottom").get<int64_t>());
  // Works out the expected selection independently of the game: own ships whose picture overlaps
  // the box. Enemy ships inside it must not be picked up.
  const std::vector<int> inside = CraftsWhere(before, [&](const Json& c) {
    return c.at("Side").get<int64_t>() == 1 && session::OverlapsBox(c, l, t, r, b);
  });
  const std::vector<int> boxed = Selected(closed);
  EXPECT_EQ(boxed, inside);
  const size_t own =
      CraftsWhere(closed, [](const Json& c) { return c.at("Side").get<int64_t>() == 1; }).size();
  // With a box round no ship or round the whole fleet, a selection that ignored the box's edges
  // could still match, so the script has to catch a part of the fleet.
  EXPECT_GT(boxed.size(), 0u);
  EXPECT_LT(boxed.size(), own) << "the box should leave some of the fleet out";

  // "g", "1": the boxed ships are group 1; the old members outside the box leave it.
  EXPECT_TRUE(p.State(40).at("GroupMode").get<bool>());
  const Json& grouped = p.State(41);
  EXPECT_FALSE(grouped.at("GroupMode").get<bool>());
  EXPECT_EQ(session::GroupMembers(grouped, 1), boxed);
  EXPECT_EQ(Selected(grouped), boxed);
  for (int i = 1; i <= 40; ++i) {
    const int was = static_cast<int>(Craft(closed, i).at("Group").get<int64_t>());
    const bool in = std::find(boxed.begin(), boxed.end(), i) != boxed.end();
    // Three cases: a boxed ship gets group 1 whatever it had before, a ship of group 1 outside the
    // box drops to 0, and a ship of another group, say 2, outside the box keeps its 2.
    const int expected = in ? 1 : (was == 1 ? 0 : was);
    EXPECT_EQ(Craft(grouped, i).at("Group").get<int64_t>(), expected) << "craft " << i;
  }

  // A click on empty space: with Shift the selection stays, without it is cleared.
  EXPECT_EQ(Selected(p.State(48)), boxed);
  EXPECT_EQ(p.State(48).at("BoxState").get<int64_t>(), 0);
  EXPECT_TRUE(Selected(p.State(53)).empty());
  EXPECT_EQ(p.State(53).at("BoxState").get<int64_t>(), 0);
  // The click point is back at -1 here; while a press is held it is the pressed column, as the 200
  // in the edge scroll test shows.
  EXPECT_EQ(p.State(53).at("ClickPointX").get<int64_t>(), -1);
}

TEST(ScriptSession, RightClickOnEmptySpaceSendsTheSelectionThereAndMarksThePoint) {
  std::vector<int> states = Frames(30, 52);
  // Frame 26 shows the group before the order and frame 150 the end of the flight. Between them
  // the marker's whole life is recorded, with one frame before it and one after.
  states.insert(states.begin(), 26);
  states.push_back(150);
  const Played p = Play("right_click_move", 150, states, {38});
  // The click at screen (100, 60) under a view at (-192, -192) is the world point (-92, -132),
  // where the marker is expected too.
  const double px = 100 - 192;
  const double py = 60 - 192;

  const std::vector<int> group = session::GroupMembers(p.State(26), 2);
  ASSERT_EQ(group.size(), 10u);
  EXPECT_EQ(Selected(p.State(26)), group);

  const Json& order = p.State(31);
  EXPECT_EQ(order.at("PointedCraft").get<int64_t>(), 0);
  // The tests tell the orders apart by two numbers. LastOrder is 1 for a move, 3 for an attack and
  // 4 for a hold; the ships' Mode is 5, 3 and 4 for the same orders. PointedCraft 0 above means
  // the mouse was on no ship, which makes this right click a move.
  EXPECT_EQ(order.at("LastOrder").get<int64_t>(), 1);
  // Equal goals collapse into one entry of the set, so its size matches the group's size if no two
  // ships share a goal.
  std::set<std::pair<double, double>> goals;
  for (int i : group) {
    const Json& c = Craft(order, i);
    SCOPED_TRACE(testing::Message() << "craft " << i);
    EXPECT_EQ(c.at("Mode").get<int64_t>(), 5);
    EXPECT_EQ(c.at("Target").get<int64_t>(), 0);
    // A ship's place round the ordered point is an angle in whole degrees and a distance, and its
    // goal has to lie within the greatest distance. The bound used for the goal has a tiny margin
    // for rounding in the trigonometry.
    EXPECT_GE(c.at("OffsetDistance").get<int64_t>(), 0);
    EXPECT_LE(c.at("OffsetDistance").get<int64_t>(), 69);
    EXPECT_GE(c.at("OffsetAngle").get<int64_t>(), 0);
    EXPECT_LE(c.at("OffsetAngle").get<int64_t>(), 359);
    EXPECT_LE(GoalDistance(c, px, py), kMaxSpread);
    goals.emplace(c.at("GoalX").get<double>(), c.at("GoalY").get<double>());
  }
  EXPECT_EQ(goals.size(), group.size()) << "each ship its own goal";
  // Ships outside the selection, the enemy's included, must keep the mode they had one frame
  // earlier.
  for (int i = 1; i <= static_cast<int>(order.at("crafts").size()); ++i) {
    if (std::find(group.begin(), group.end(), i) != group.end()) continue;
    EXPECT_EQ(Craft(order, i).at("Mode").get<int64_t>(),
              Craft(p.State(30), i).at("Mode").get<int64_t>())
        << "craft " << i;
  }

  // One crosshair of colour 70 for 20 frames, darker in its last nine.
  ASSERT_EQ(p.State(30).at("MarkerCount").get<int64_t>(), 0);
  // The marker starts with 20 frames left in frame 31 and is still listed in frame 51 with 0 left,
  // so it appears in 21 states and is gone in frame 52.
  for (int f = 31; f <= 51; ++f) {
    const Json& s = p.State(f);
    ASSERT_EQ(s.at("MarkerCount").get<int64_t>(), 1) << f;
    const int left = 51 - f;
    // The colour stays 70 down to 10 frames left and then drops by one a frame: 9 left gives 70 -
    // (10 - 9) = 69, and 1 left gives 61. At 0 left this formula would give 60, but the marker
    // keeps 61, which is why the check below treats that frame apart.
    const int colour = left >= 10 ? 70 : 70 - (10 - left);
    ExpectMarker(s.at("markers").at(0), {-92, -132, left == 0 ? 61 : colour, 6, 6, left, true},
                 "frame " + std::to_string(f));
  }
  EXPECT_EQ(p.State(52).at("MarkerCount").get<int64_t>(), 0);
  const Json& shown = p.State(38);
  // The marker is stored in world coordinates, so its screen place follows from the view of the
  // same frame. Frame 38 has 51 - 38 = 13 frames left, so the crosshair is still drawn in its full
  // colour 70.
  const int sx = static_cast<int>(-92 - shown.at("ViewX").get<int64_t>());
  const int sy = static_cast<int>(-132 - shown.at("ViewY").get<int64_t>());
  EXPECT_EQ(sx, 100);
  EXPECT_EQ(sy, 60);
  // The mouse still rests on the clicked point, so the cursor hides the middle of the crosshair
  // and the comparison is made on what shows round it.
  ExpectPixels(p.Dump(38), session::CrosshairPixels(sx, sy, 6, 6), 70,
               {session::OverlayArea(), session::CursorArea(100, 60)}, "crosshair of frame 38");

  // Later every ship brakes and holds at its goal.
  const Json& late = p.State(150);
  int flown = 0;
  for (int i : group) {
    const Json& c = Craft(late, i);
    SCOPED_TRACE(testing::Message() << "craft " << i);
    // The order has changed from move (5) to hold (4) without another click, while the goal is
    // still the one given in frame 31.
    EXPECT_EQ(c.at("Mode").get<int64_t>(), 4);
    EXPECT_EQ(c.at("Speed").get<double>(), 0.0);
    EXPECT_EQ(c.at("GoalX").get<double>(), Craft(order, i).at("GoalX").get<double>());
    EXPECT_EQ(c.at("GoalY").get<double>(), Craft(order, i).at("GoalY").get<double>());
    const double left = std::hypot(c.at("X").get<double>() - c.at("GoalX").get<double>(),
                                   c.at("Y").get<double>() - c.at("GoalY").get<double>());
    EXPECT_LT(left, 20 * c.at("MaxSpeed").get<double>());
    const double start =
        std::hypot(Craft(order, i).at("X").get<double>() - c.at("GoalX").get<double>(),
                   Craft(order, i).at("Y").get<double>() - c.at("GoalY").get<double>());
    // A ship that began within 20 times its top speed may hold at once without getting closer.
    // With a MaxSpeed of 2 that is 40 pixels. Progress is therefore asked just of ships that began
    // farther away, and the count makes sure there was at least one.
    if (start >= 20 * c.at("MaxSpeed").get<double>()) {
      ++flown;
      EXPECT_LT(left, start) << "flew towards its goal";
    }
  }
  EXPECT_GT(flown, 0) << "no ship had to fly";
}

TEST(ScriptSession, RightClickOnAnEnemyAttacksItUntilItIsGone) {
  const Played p = Play("right_click_attack", 12, Frames(1, 11));
  const std::vector<int> group = session::GroupMembers(p.State(2), 1);
  ASSERT_EQ(group.size(), 8u);
  EXPECT_EQ(Selected(p.State(2)), group);

  // The script points with the mouse, so the enemy's index is read from the state and not fixed
  // here. The later frames use this same index until the ship leaves the table.
  const int enemy = static_cast<int>(p.State(4).at("PointedCraft").get<int64_t>());
  ASSERT_NE(enemy, 0);
  EXPECT_EQ(Side(p.State(4), enemy), 2);

  const Json& order = p.State(5);
  const Json& e = Craft(order, enemy);
  EXPECT_EQ(order.at("LastOrder").get<int64_t>(), 3);
  ASSERT_EQ(order.at("MarkerCount").get<int64_t>(), 1);
  // The attack marker takes its size from the target: half the width and half the height, rounded
  // down, plus 5. A ship 17 wide gives 8 + 5 = 13. It is placed at the enemy's position rounded to
  // whole pixels.
  ExpectMarker(order.at("markers").at(0),
               {static_cast<int>(std::lround(e.at("X").get<double>())),
                static_cast<int>(std::lround(e.at("Y").get<double>())), 20,
                static_cast<int>(e.at("Width").get<int64_t>() / 2 + 5),
                static_cast<int>(e.at("Height").get<int64_t>() / 2 + 5), 20, true},
               "the attack marker");
  for (int i : group) {
    const Json& c = Craft(order, i);
    SCOPED_TRACE(testing::Message() << "craft " << i);
    EXPECT_EQ(c.at("Mode").get<int64_t>(), 3);
    EXPECT_EQ(c.at("Target").get<int64_t>(), enemy);
    // Unlike a move, an attack has no spread: the offsets are zero, so the attackers aim at the
    // target's own position.
    EXPECT_EQ(c.at("OffsetAngle").get<int64_t>(), 0);
    EXPECT_EQ(c.at("OffsetDistance").get<int64_t>(), 0);
    // The order saved with an attack is to hold where the enemy was.
    EXPECT_EQ(c.at("SavedMode").get<int64_t>(), 4);
    EXPECT_EQ(c.at("SavedTarget").get<int64_t>(), 0);
    EXPECT_EQ(c.at("SavedGoalX").get<double>(), e.at("X").get<double>());
    EXPECT_EQ(c.at("SavedGoalY").get<double>(), e.at("Y").get<double>());
  }
  for (int f = 6; f <= 9; ++f) {
    const Json& s = p.State(f);
    for (int i : group) {
      EXPECT_EQ(Craft(s, i).at("Mode").get<int64_t>(), 3) << f << " craft " << i;
      EXPECT_EQ(Craft(s, i).at("Target").get<int64_t>(), enemy) << f << " craft " << i;
      // The goal is compared with the enemy's position in the same state, so it must be renewed as
      // the enemy moves. A goal left over from the frame of the order would fail once the enemy
      // has moved.
      EXPECT_EQ(Craft(s, i).at("GoalX").get<double>(), Craft(s, enemy).at("X").get<double>()) << f;
      EXPECT_EQ(Craft(s, i).at("GoalY").get<double>(), Craft(s, enemy).at("Y").get<double>()) << f;
    }
  }

  // "d" with the mouse on the enemy: dead in frame 10, gone in frame 11.
  EXPECT_TRUE(Craft(p.State(10), enemy).at("Dead").get<bool>());
  const Json& after = p.State(11);
  EXPECT_EQ(after.at("CraftCount").get<int64_t>(), p.State(10).at("CraftCount").get<int64_t>() - 1);
  // Removing a ship closes the gap in the table. An index from an earlier frame still means the
  // same ship only if it lies before the removed one, as the group's indices have to here.
  for (int i : group) {
    const Json& c = Craft(after, i);
    const Json& then = Craft(order, i);
    SCOPED_TRACE(testing::Message() << "craft " << i);
    EXPECT_EQ(c.at("Target").get<int64_t>(), 0);
    // With the target gone, the order saved in frame 5 becomes the current one, with its mode,
    // goal and offsets. The group therefore holds where the enemy was when the attack was ordered,
    // not where it died.
    EXPECT_EQ(c.at("Mode").get<int64_t>(), then.at("SavedMode").get<int64_t>());
    EXPECT_EQ(c.at("GoalX").get<double>(), then.at("SavedGoalX").get<double>());
    EXPECT_EQ(c.at("GoalY").get<double>(), then.at("SavedGoalY").get<double>());
    EXPECT_EQ(c.at("OffsetAngle").get<int64_t>(), then.at("SavedOffsetAngle").get<int64_t>());
    EXPECT_EQ(c.at("OffsetDistance").get<int64_t>(), then.at("SavedOffsetDistance").get<int64_t>());
  }
}

TEST(ScriptSession, GroupKeysFormSelectAndAddGroups) {
  const Played p = Play("groups", 16, Frames(1, 15));
  const auto crafts = Frames;  // a run of craft indices
  std::string opening;
  // Writes one digit for each craft, so the position in the string is the craft's index: crafts 1
  // to 8 are group 1, 9 to 18 group 2, 19 to 22 group 3, and so on up to 40.
  for (int i = 1; i <= 40; ++i)
    opening += std::to_string(Craft(p.State(1), i).at("Group").get<int64_t>());
  ASSERT_EQ(opening, "1111111122222222223333444444444455556666");
  // After "g" and "3" the selected crafts 1 to 8 become group 3, and the former members 19 to 22
  // drop to 0. Group 1 is left empty, so the later "3" with Shift brings back crafts 1 to 8.
  const std::string regrouped = "3333333322222222220000444444444455556666";

  // What one frame must show after its key. Groups points to one of the two strings above, so a
  // step states whether the assignment has happened yet without repeating all forty digits.
  struct Step {
    int Frame;
    bool GroupMode;
    std::vector<int> Selection;
    const std::string* Groups;
  };
  const std::vector<Step> steps = {
      {2, false, crafts(1, 8), &opening},      // "1"
      {4, true, crafts(1, 8), &opening},       // "g": waiting for the digit
      {5, false, crafts(1, 8), &regrouped},    // "3": the selection is group 3
      {7, false, crafts(9, 18), &regrouped},   // "2" selects group 2
      {10, false, crafts(1, 18), &regrouped},  // Shift with "3" adds group 3
      {13, true, crafts(1, 18), &regrouped},   // "g"
      {14, false, crafts(1, 18), &regrouped},  // "g" again: nothing assigned
      {15, false, crafts(33, 36), &regrouped}  // "5"
  };
  for (const Step& s : steps) {
    const Json& state = p.State(s.Frame);
    SCOPED_TRACE(testing::Message() << "frame " << s.Frame);
    EXPECT_EQ(state.at("GroupMode").get<bool>(), s.GroupMode);
    EXPECT_EQ(Selected(state), s.Selection);
    std::string groups;
    for (int i = 1; i <= 40; ++i)
      groups += std::to_string(Craft(state, i).at("Group").get<int64_t>());
    EXPECT_EQ(groups, *s.Groups);
  }
}

TEST(ScriptSession, CtrlClickFollowsAShipUntilCtrlClickOnEmptySpaceOrItsDeath) {
  const Played p = Play("follow", 60, Frames(1, 60));
  // Fixed positions in this scenario's table. A change to the scenario's ships can shift them, and
  // the coordinates checked below would then belong to another ship.
  constexpr int kMover = 66;
  constexpr int kVictim = 74;
  EXPECT_EQ(Selected(p.State(3)), std::vector<int>{kMover});
  EXPECT_EQ(Craft(p.State(5), kMover).at("Mode").get<int64_t>(), 5);

  const Json& start = p.State(8);
  EXPECT_EQ(start.at("PointedCraft").get<int64_t>(), kMover);
  EXPECT_EQ(Selected(start), std::vector<int>{kMover});
  std::set<double> xs;
  // While following (CameraMode 2) the view's corner is the ship's position less (140, 100),
  // rounded after the subtraction. The ship and the view are read from the same state, so the
  // camera must not lag a frame behind.
  for (int f = 8; f <= 41; ++f) {
    const Json& s = p.State(f);
    const Json& c = Craft(s, kMover);
    SCOPED_TRACE(testing::Message() << "frame " << f);
    EXPECT_EQ(s.at("CameraMode").get<int64_t>(), 2);
    EXPECT_EQ(s.at("CameraCraft").get<int64_t>(), kMover);
    EXPECT_EQ(s.at("ViewX").get<int64_t>(), std::lround(c.at("X").get<double>() - 140));
    EXPECT_EQ(s.at("ViewY").get<int64_t>(), std::lround(c.at("Y").get<double>() - 100));
    xs.insert(c.at("X").get<double>());
  }
  // If the ship stood still, a view that was set once and then forgotten would pass the loop
  // above.
  EXPECT_GT(xs.size(), 20u) << "the followed ship should move";
  // On the left edge a free view would scroll 8 pixels a frame, so the positions checked above
  // also show that following overrides edge scrolling.
  EXPECT_EQ(p.State(20).at("mouse").at("x").get<int64_t>(), 0)
      << "the mouse rests on the left edge";

  // Ctrl-click on empty space: free again, the view stands.
  const Json& freed = p.State(42);
  EXPECT_EQ(freed.at("PointedCraft").get<int64_t>(), 0);
  EXPECT_EQ(freed.at("CameraMode").get<int64_t>(), 1);
  EXPECT_EQ(Selected(freed), std::vector<int>{kMover});
  // The view must stay at its place of frame 42 even if the ship flies on. CameraMode 1 is the
  // free camera, and the selection has outlasted the change.
  for (int f = 43; f <= 49; ++f) {
    EXPECT_EQ(p.State(f).at("ViewX").get<int64_t>(), freed.at("ViewX").get<int64_t>()) << f;
    EXPECT_EQ(p.State(f).at("ViewY").get<int64_t>(), freed.at("ViewY").get<int64_t>()) << f;
  }

  // Following a second ship ends when "d" removes it.
  const Json& second = p.State(52);
  EXPECT_EQ(second.at("CameraMode").get<int64_t>(), 2);
  EXPECT_EQ(second.at("CameraCraft").get<int64_t>(), kVictim);
  EXPECT_EQ(Craft(second, kVictim).at("X").get<double>(), 123.0);
  EXPECT_EQ(Craft(second, kVictim).at("Y").get<double>(), 130.0);
  // The same centring with numbers: 123 - 140 = -17 and 130 - 100 = 30.
  EXPECT_EQ(second.at("ViewX").get<int64_t>(), -17);
  EXPECT_EQ(second.at("ViewY").get<int64_t>(), 30);
  EXPECT_EQ(p.State(55).at("PointedCraft").get<int64_t>(), kVictim);
  EXPECT_TRUE(Craft(p.State(56), kVictim).at("Dead").get<bool>());
  // The ship is marked dead in this frame but is still in the table, so the camera still follows
  // it. The release comes one frame later, together with the removal.
  EXPECT_EQ(p.State(56).at("CameraMode").get<int64_t>(), 2);
  // After the removal the table has closed up and index 74 no longer means this ship. The camera
  // must be free by then and stay where it was, or it would jump to another ship.
  for (int f = 57; f <= 60; ++f) {
    const Json& s = p.State(f);
    EXPECT_EQ(s.at("CraftCount").get<int64_t>(), p.State(56).at("CraftCount").get<int64_t>() - 1)
        << f;
    EXPECT_EQ(s.at("CameraMode").get<int64_t>(), 1) << f;
    EXPECT_EQ(s.at("ViewX").get<int64_t>(), -17) << f;
    EXPECT_EQ(s.at("ViewY").get<int64_t>(), 30) << f;
  }
}

TEST(ScriptSession, EdgesScrollTheViewAndADragBoxKeepsItsWorldCorner) {
  const Played p = Play("edge_scroll", 50, Frames(1, 50), {42, 43, 44, 45});

  // (frame, ViewX, ViewY): 8 pixels a frame on each edge.
  std::vector<std::array<int, 3>> views;
  // Ten frames of 8 pixels take the view to -80, and the ten at the right edge of the screen bring
  // it back to 0: frame 11 gives -72 and frame 20 gives 0.
  for (int f = 1; f <= 10; ++f)
    views.push_back({f, -8 * f, 0});  // left
  for (int f = 11; f <= 20; ++f)
    views.push_back({f, -80 + 8 * (f - 10), 0});  // right, 319
  // Column 279 is the right edge of the battle view but not of the screen, so resting there
  // without a box scrolls nothing.
  for (int f = 21; f <= 23; ++f)
    views.push_back({f, 0, 0});  // 279 without a box
  for (int f = 24; f <= 29; ++f)
    views.push_back({f, 0, -8 * (f - 23)});  // top
  for (int f = 30; f <= 35; ++f)
    views.push_back({f, 0, -48 + 8 * (f - 29)});  // bottom
  for (int f = 36; f <= 40; ++f)
    views.push_back({f, 0, 0});  // away from the edges
  // During a drag column 279 does count as the right edge, so the view goes from 8 in frame 41 to
  // 40 in frame 45. Once the box closes in frame 46 the scrolling stops, although the mouse has
  // not moved.
  for (int f = 41; f <= 45; ++f)
    views.push_back({f, 8 * (f - 40), 0});  // 279 while dragging
  for (int f = 46; f <= 50; ++f)
    views.push_back({f, 40, 0});  // 279 after the drag
  for (const auto& [f, x, y] : views) {
    EXPECT_EQ(p.State(f).at("ViewX").get<int64_t>(), x) << "frame " << f;
    EXPECT_EQ(p.State(f).at("ViewY").get<int64_t>(), y) << "frame " << f;
  }

  const Json& press = p.State(40);
  EXPECT_EQ(press.at("BoxState").get<int64_t>(), 1);
  // The view is at (0, 0) at the press, so screen and world coordinates agree here. From the next
  // frame on they differ, and the first corner must remain at world (200, 100).
  EXPECT_EQ(press.at("BoxX1").get<int64_t>(), 200);
  EXPECT_EQ(press.at("BoxY1").get<int64_t>(), 100);
  EXPECT_EQ(press.at("ClickPointX").get<int64_t>(), 200);
  EXPECT_TRUE(press.at("NearClickPoint").get<bool>());
  for (int f = 41; f <= 45; ++f) {
    const Json& s = p.State(f);
    SCOPED_TRACE(testing::Message() << "frame " << f);
    EXPECT_EQ(s.at("BoxState").get<int64_t>(), 1);
    EXPECT_EQ(s.at("mouse").at("x").get<int64_t>(), BattleViewRight);
    EXPECT_EQ(s.at("BoxX1").get<int64_t>(), 200);
    EXPECT_EQ(s.at("BoxY1").get<int64_t>(), 100);
    const int64_t viewBefore = p.State(f - 1).at("ViewX").get<int64_t>();
    // The moving corner is set before the view scrolls in the same frame, so it uses the view of
    // the frame before: 279 + 0 = 279 in frame 41 and 279 + 32 = 311 in frame 45.
    EXPECT_EQ(s.at("BoxX2").get<int64_t>(), BattleViewRight + viewBefore);
    EXPECT_EQ(s.at("BoxY2").get<int64_t>(), 150);
  }
  EXPECT_EQ(p.State(46).at("BoxState").get<int64_t>(), 0);

  // The outline is drawn with the view of the frame before: its anchor edge
  // moves 8 columns left a frame. Only stars (colours 1 to 8) may lie on it.
  for (int f = 42; f <= 45; ++f) {
    const int x = static_cast<int>(200 - p.State(f - 1).at("ViewX").get<int64_t>());
    // Frame 42 puts the edge at 200 - 8 = 192 and frame 45 at 200 - 32 = 168. Using the current
    // frame's view instead would be 8 columns off.
    EXPECT_EQ(x, 200 - 8 * (f - 41));
    const Page& d = p.Dump(f);
    int box = 0;
    for (int y = 100; y <= 150; ++y) {
      const uint8_t c = PixelAt(d, x, y);
      EXPECT_TRUE(c == 30 || (c >= 1 && c <= 8)) << "frame " << f << " row " << y << ": " << +c;
      box += c == 30;
    }
    // The edge has 51 rows, 100 to 150. Stars may replace some of them, but more than 40 must show
    // the box's colour 30, so a column of scattered stars cannot pass as an outline.
    EXPECT_GT(box, 40) << "frame " << f;
    // Rows 99 and 151 lie just outside the box and show that the edge ends at its corners.
    EXPECT_NE(PixelAt(d, x, 99), 30) << "frame " << f;
    EXPECT_NE(PixelAt(d, x, 151), 30) << "frame " << f;
  }
}

TEST(ScriptSession, AltShowsTheMapWithItsScaleOrdersAndView) {
  const Played p = Play("alt_map", 33, Frames(1, 33), {6, 19});

  EXPECT_EQ(p.State(4).at("MarkerCount").get<int64_t>(), 1);
  EXPECT_EQ(p.State(4).at("markers").at(0).at("Colour").get<int64_t>(), 170);
  EXPECT_EQ(p.State(5).at("MarkerCount").get<int64_t>(), 0) << "Alt going down clears the markers";

  // The map of frame 6: one pixel a ship in its side's colour, the view's
  // rectangle over them in colour 8, and no stars.
  const Json& s6 = p.State(6);
  ASSERT_EQ(s6.at("ViewX").get<int64_t>(), 0);
  ASSERT_EQ(s6.at("ViewY").get<int64_t>(), 0);
  // The view and the scale are asserted first because the map positions and the rectangle below
  // are worked out for exactly these values.
  ASSERT_EQ(s6.at("MapScale").get<int64_t>(), 9);
  std::map<Pixel, uint8_t> expected;
  for (int i = 1; i <= static_cast<int>(s6.at("crafts").size()); ++i) {
    const Json& c = Craft(s6, i);
    // Ships of sides above 9 get no expected pixel, so the map's treatment of them is left
    // unchecked here.
    if (c.at("Side").get<int64_t>() > 9) continue;
    // World (0, 0) lies at map pixel (139, 100), and a world distance is divided by the scale and
    // rounded. A ship at (178, 70) would appear at column 139 + 20 = 159 and row 8 + 100 = 108.
    const Pixel at{139 + static_cast<int>(std::lround(c.at("X").get<double>() / 9)),
                   static_cast<int>(std::lround(c.at("Y").get<double>() / 9)) + 100};
    // Ships that share a pixel overwrite one another, so the last one in the table decides its
    // colour. This expects the map to draw them in table order.
    expected[at] = c.at("Side").get<int64_t>() == 1 ? 30 : 20;
  }
  std::vector<Pixel> rect;
  for (const auto& line :
       {session::StraightLine(139, 100, 139, 122), session::StraightLine(139, 100, 170, 100),
        session::StraightLine(170, 100, 170, 122), session::StraightLine(139, 122, 170, 122)}) {
    rect.insert(rect.end(), line.begin(), line.end());
  }
  // Entered after the ships, so the rectangle wins where it crosses one. Its right edge follows
  // from the scale: 279 / 9 = 31, and 139 + 31 = 170.
  for (const Pixel& px : rect)
    expected[px] = 8;
  const Page& map = p.Dump(6);
  const std::vector<Area> covered = {session::OverlayArea(), session::CursorArea(60, 160)};
  for (const auto& [px, colour] : expected) {
    if (std::any_of(covered.begin(), covered.end(),
                    [&](const Area& a) { return a.Contains(px.first, px.second); }))
      continue;
    EXPECT_EQ(PixelAt(map, px.first, px.second), colour) << px.first << ", " << px.second;
  }
  int stray = 0;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x <= BattleViewRight; ++x) {
      const uint8_t c = PixelAt(map, x, y);
      // The rectangle uses colour 8 itself, so expected pixels are left out of the search for
      // stars.
      if (c >= 1 && c <= 8 && !expected.count({x, y})) ++stray;
    }
  }
  EXPECT_EQ(stray, 0) << "no stars on the map";

  // The scale keys, Page Down down to 1 and no further.
  const std::vector<std::pair<int, int>> scales = {{7, 10},  {8, 11},  {9, 10}, {10, 9},
                                                   {11, 10}, {19, 10}, {20, 9}, {24, 5},
                                                   {28, 1},  {29, 1},  {31, 1}};
  for (const auto& [f, scale] : scales)
    EXPECT_EQ(p.State(f).at("MapScale").get<int64_t>(), scale) << f;

  // The right press sends group 1 round the mapped point, with a screen marker.
  const Json& order = p.State(13);
  const std::vector<int> group = session::GroupMembers(order, 1);
  EXPECT_EQ(Selected(order), group);
  for (int i : group) {
    const Json& c = Craft(order, i);
    EXPECT_EQ(c.at("Mode").get<int64_t>(), 5) << "craft " << i;
    EXPECT_EQ(c.at("Target").get<int64_t>(), 0) << "craft " << i;
    // Map pixel (120, 90) at scale 10 means the world point (-190, -100). The spread is still
    // measured in world pixels, whatever the scale.
    EXPECT_LE(GoalDistance(c, (120 - 139) * 10, (90 - 100) * 10), kMaxSpread) << "craft " << i;
  }
  ASSERT_EQ(order.at("MarkerCount").get<int64_t>(), 1);
  ExpectMarker(order.at("markers").at(0), {120, 90, 70, 6, 6, 20, false}, "the map order's marker");
  EXPECT_EQ(p.State(15).at("MarkerCount").get<int64_t>(), 1)
      << "the order is given on the press only";
  // The goals must be those of frame 13. A button that repeated the order while held would give
  // new offsets and so new goals.
  for (int i : group) {
    EXPECT_EQ(Craft(p.State(15), i).at("GoalX").get<double>(),
              Craft(order, i).at("GoalX").get<double>());
  }
  // The marker had 20 frames left in frame 13 and has 14 in frame 19, so it is still drawn in
  // colour 70.
  ExpectPixels(p.Dump(19), session::CrosshairPixels(120, 90, 6, 6), 70,
               {session::OverlayArea(), session::CursorArea(300, 150)}, "the map marker");

  // The left button on the panel moves the view as if at column 279.
  EXPECT_EQ(p.State(17).at("ViewX").get<int64_t>(), (BattleViewRight - 139) * 10 - 139);
  EXPECT_EQ(p.State(17).at("ViewY").get<int64_t>(), (150 - 100) * 10 - 100);

  // Releasing Alt: the command view at the view the map chose, markers cleared.
  EXPECT_EQ(p.State(31).at("MarkerCount").get<int64_t>(), 1);
  const Json& back = p.State(32);
  EXPECT_EQ(back.at("MarkerCount").get<int64_t>(), 0);
  EXPECT_EQ(back.at("ViewX").get<int64_t>(), 1261);
  EXPECT_EQ(back.at("ViewY").get<int64_t>(), 400);
}

TEST(ScriptSession, MiddleClickShiftRightClickAndPanelButtonHoldTheOwnShips) {
  const Played p = Play("middle_panel", 21, Frames(1, 20), {13, 14});
  constexpr int kEnemy = 74;
  const std::vector<int> group = session::GroupMembers(p.State(2), 4);
  ASSERT_EQ(group.size(), 10u);
  EXPECT_EQ(Selected(p.State(2)), group);
  // The enemy is added at the end because the selection is compared in table order and its index
  // is higher than those of group 4.
  std::vector<int> chosen = group;
  chosen.push_back(kEnemy);
  ASSERT_EQ(Side(p.State(5), kEnemy), 2);
  EXPECT_EQ(Selected(p.State(5)), chosen);

  // Holds at a point (middle click at 9, Shift with a right click at 20).
  for (int f : {9, 20}) {
    const Json& s = p.State(f);
    // The previous frame is the reference for what a hold must leave alone: the targets and
    // offsets of the ships, and the selected enemy's whole order.
    const Json& before = p.State(f - 1);
    SCOPED_TRACE(testing::Message() << "frame " << f);
    EXPECT_EQ(s.at("LastOrder").get<int64_t>(), 4);
    ExpectMarker(NewestMarker(s), {60, 100, 170, 6, 6, 20, true}, "hold marker");
    EXPECT_EQ(s.at("MarkerCount").get<int64_t>(), before.at("MarkerCount").get<int64_t>() + 1);
    for (int i : group) {
      const Json& c = Craft(s, i);
      EXPECT_EQ(c.at("Mode").get<int64_t>(), 4) << "craft " << i;
      // A hold sends the ships to exactly the clicked point, without the spread of a move.
      EXPECT_EQ(c.at("GoalX").get<double>(), 60.0) << "craft " << i;
      EXPECT_EQ(c.at("GoalY").get<double>(), 100.0) << "craft " << i;
      EXPECT_EQ(c.at("Target").get<int64_t>(), Craft(before, i).at("Target").get<int64_t>())
          << "craft " << i;
      EXPECT_EQ(c.at("OffsetAngle").get<int64_t>(),
                Craft(before, i).at("OffsetAngle").get<int64_t>())
          << "craft " << i;
    }
    EXPECT_EQ(Craft(s, kEnemy).at("Mode").get<int64_t>(),
              Craft(before, kEnemy).at("Mode").get<int64_t>());
    EXPECT_EQ(Craft(s, kEnemy).at("GoalX").get<double>(),
              Craft(before, kEnemy).at("GoalX").get<double>());
  }

  // The right click moves the whole selection, the enemy ship too.
  const Json& moved = p.State(12);
  EXPECT_EQ(NewestMarker(moved).at("Colour").get<int64_t>(), 70);
  // A move reaches each selected ship whatever its side, while the holds above pass over the
  // enemy. This also gives the enemy mode 5, which the panel button must leave in place later.
  for (int i : chosen) {
    EXPECT_EQ(Craft(moved, i).at("Mode").get<int64_t>(), 5) << "craft " << i;
    EXPECT_LE(GoalDistance(Craft(moved, i), 230, 150), kMaxSpread) << "craft " << i;
  }

  // The panel button: outline 26, 30 under the mouse; a click holds the own ships.
  std::vector<Pixel> outline;
  // The button is a square from (300, 170) to (316, 186) on the panel. The mouse at (308, 178) in
  // frame 14 is at its centre, so the outline has to light up.
  for (const auto& line :
       {session::StraightLine(300, 170, 316, 170), session::StraightLine(300, 186, 316, 186),
        session::StraightLine(300, 170, 300, 186), session::StraightLine(316, 170, 316, 186)}) {
    outline.insert(outline.end(), line.begin(), line.end());
  }
  ExpectPixels(p.Dump(13), outline, 26, {session::CursorArea(200, 150)}, "button");
  ExpectPixels(p.Dump(14), outline, 30, {session::CursorArea(308, 178)}, "button under the mouse");
  const Json& held = p.State(16);
  EXPECT_EQ(held.at("MarkerCount").get<int64_t>(), p.State(15).at("MarkerCount").get<int64_t>())
      << "no new marker";
  EXPECT_EQ(Selected(held), chosen);
  // The button names no point: the mode changes to hold, but the goals stay those of the move
  // before it.
  for (int i : group) {
    EXPECT_EQ(Craft(held, i).at("Mode").get<int64_t>(), 4) << "craft " << i;
    EXPECT_EQ(Craft(held, i).at("GoalX").get<double>(),
              Craft(p.State(15), i).at("GoalX").get<double>());
    EXPECT_EQ(Craft(held, i).at("GoalY").get<double>(),
              Craft(p.State(15), i).at("GoalY").get<double>());
  }
  EXPECT_EQ(Craft(held, kEnemy).at("Mode").get<int64_t>(), 5);
}

TEST(ScriptSession, TKeyShowsTheGoalLinesOfTheSelectedShips) {
  const Played p = Play("target_lines", 36, Frames(28, 36), {29, 31, 36});
  // The lines are on from frame 30 and off again from frame 35. The frames between show that the
  // setting stays on after the key press.
  const std::vector<std::pair<int, bool>> shown = {{29, false}, {30, true},  {31, true}, {33, true},
                                                   {34, true},  {35, false}, {36, false}};
  for (const auto& [f, on] : shown)
    EXPECT_EQ(p.State(f).at("ShowTargetLines").get<bool>(), on) << f;

  const Json& order = p.State(28);
  const std::vector<int> group = session::GroupMembers(order, 1);
  for (int i : group) {
    EXPECT_EQ(Craft(order, i).at("Mode").get<int64_t>(), 5) << "craft " << i;
    // The view stands at (-192, -192), so the click at screen (200, 150) is the world point (8,
    // -42).
    EXPECT_LE(GoalDistance(Craft(order, i), 200 - 192, 150 - 192), kMaxSpread) << "craft " << i;
  }

  // Lines off: no colour 90 at all (no ship has been hit, so no shield bars).
  EXPECT_EQ(CountColour(p.Dump(29), 90), 0);
  EXPECT_EQ(CountColour(p.Dump(36), 90), 0);

  // Lines on: each selected ship's line to its goal is colour 90, apart from
  // where ships, their brackets or the order's marker lines lie over it.
  const Json& s = p.State(31);
  const Page& d = p.Dump(31);
  const int vx = static_cast<int>(s.at("ViewX").get<int64_t>());
  const int vy = static_cast<int>(s.at("ViewY").get<int64_t>());
  // The order's marker is still shown and its lines may cross a goal line. Its screen column and
  // row are worked out here so that the comparison can skip both along their full length.
  const Json& marker = s.at("markers").at(0);
  const int mx = static_cast<int>(marker.at("X").get<int64_t>()) - vx;
  const int my = static_cast<int>(marker.at("Y").get<int64_t>()) - vy;
  const Area cursor = session::CursorArea(200, 150);
  for (int i : group) {
    const Json& c = Craft(s, i);
    const double x1 = c.at("X").get<double>() - vx;
    const double y1 = c.at("Y").get<double>() - vy;
    const double x2 = c.at("GoalX").get<double>() - vx;
    const double y2 = c.at("GoalY").get<double>() - vy;
    // The line has to be long enough to leave pixels between the ship and the goal. A short one
    // could vanish wholly under the ships, brackets and cursor.
    ASSERT_GT(std::hypot(x2 - x1, y2 - y1), 40) << "craft " << i;
    // The line as the game's line drawing makes it, on an empty page.
    Page line{};
    // The expected line comes from the game's own drawing function, so this checks where the line
    // runs and its colour, not how the line is rasterised. It is clipped to the battle view, since
    // a goal may lie outside.
    DrawLineReal(Clip{0, 0, BattleViewRight, ScreenHeight - 1}, x1, y1, x2, y2, 90, line);
    int checked = 0;
    for (int py = 0; py < ScreenHeight; ++py) {
      for (int px = 0; px <= BattleViewRight; ++px) {
        if (PixelAt(line, px, py) != 90 || px == mx || py == my) continue;
        bool nearShip = false;
        // Any ship may cover the line, not just the one it belongs to, so the whole table is tried
        // for each pixel.
        for (int j = 1; j <= static_cast<int>(s.at("crafts").size()); ++j) {
          const Json& o = Craft(s, j);
          // The picture and its brackets (3 pixels out) lie within this.
          const auto reach = static_cast<double>(
              std::max(o.at("Width").get<int64_t>(), o.at("Height").get<int64_t>()) / 2 + 4);
          if (std::abs(o.at("X").get<double>() - vx - px) <= reach &&
              std::abs(o.at("Y").get<double>() - vy - py) <= reach)
            nearShip = true;
        }
        if (nearShip || session::OverlayArea().Contains(px, py) || cursor.Contains(px, py))
          continue;
        ++checked;
        EXPECT_EQ(PixelAt(d, px, py), 90) << "craft " << i << " at (" << px << ", " << py << ")";
      }
    }
    EXPECT_GT(checked, 0) << "craft " << i;
  }
}

TEST(ScriptSession, DKeyRemovesTheShipUnderTheMouseWithAnExplosion) {
  const Played p = Play("delete_key", 8, Frames(0, 8), {4});
  constexpr int kVictim = 66;
  const Json& start = p.State(0);
  // The explosion, the cursor and the picture below are all placed by these coordinates, so the
  // test stops here if the scenario puts another ship at this index.
  ASSERT_EQ(Craft(start, kVictim).at("X").get<double>(), 178.0);
  ASSERT_EQ(Craft(start, kVictim).at("Y").get<double>(), 70.0);
  EXPECT_EQ(p.State(2).at("PointedCraft").get<int64_t>(), kVictim);
  EXPECT_TRUE(Craft(p.State(3), kVictim).at("Dead").get<bool>());

  const Json& before = p.State(3);
  const Json& after = p.State(4);
  ASSERT_EQ(after.at("CraftCount").get<int64_t>(), before.at("CraftCount").get<int64_t>() - 1);
  // The ships behind the removed one move up by one: entry 66 now holds what was entry 67. Slot
  // must be renumbered to match, or a ship would carry the index of its neighbour.
  for (int i = kVictim; i <= static_cast<int>(after.at("CraftCount").get<int64_t>()); ++i) {
    EXPECT_EQ(Craft(after, i).at("X").get<double>(), Craft(before, i + 1).at("X").get<double>())
        << i;
    EXPECT_EQ(Craft(after, i).at("Y").get<double>(), Craft(before, i + 1).at("Y").get<double>())
        << i;
    EXPECT_EQ(Craft(after, i).at("Slot").get<int64_t>(), i) << i;
  }
  ASSERT_EQ(after.at("ExplosionCount").get<int64_t>(), 1);
  const Json& e = after.at("explosions").at(0);
  EXPECT_EQ(e.at("X").get<int64_t>(), 178);
  EXPECT_EQ(e.at("Y").get<int64_t>(), 70);
  EXPECT_EQ(e.at("Kind").get<int64_t>(), 2);
  EXPECT_EQ(e.at("FramesLeft").get<int64_t>(), 13);

  // The big explosion's first frame, centred on the ship's place.
  const std::vector<uint8_t> ep = fixture::ReadBytes(p.Dir / "ep" / "iboom1k.ep");
  ASSERT_GT(ep.size(), 14u);
  // The header's two-byte values have the low byte first and hold the highest column and row, not
  // the counts: bytes 42 and 0 mean columns 0 to 42, so 43 of them.
  const int maxX = ep[10] | (ep[11] << 8);
  const int maxY = ep[12] | (ep[13] << 8);
  // The pixels follow the 14-byte header at one byte each. Checking the length here keeps the loop
  // below inside the data.
  ASSERT_EQ(ep.size(), 14u + static_cast<size_t>((maxX + 1) * (maxY + 1)));
  EXPECT_EQ(e.at("Width").get<int64_t>(), maxX);
  EXPECT_EQ(e.at("Height").get<int64_t>(), maxY);
  // The picture is centred with half of its highest column, rounded down: for 43 that is 21 pixels
  // left of the ship's place.
  const int left = 178 - static_cast<int>(after.at("ViewX").get<int64_t>()) - maxX / 2;
  const int top = 70 - static_cast<int>(after.at("ViewY").get<int64_t>()) - maxY / 2;
  const Area cursor = session::CursorArea(178, 70);
  int drawn = 0;
  for (int r = 0; r <= maxY; ++r) {
    for (int c = 0; c <= maxX; ++c) {
      const uint8_t colour = ep[14 + static_cast<size_t>(r * (maxX + 1) + c)];
      // Colour 0 is transparent, so the scene shows through there and the screen may hold another
      // colour.
      if (colour == 0 || cursor.Contains(left + c, top + r)) continue;
      ++drawn;
      EXPECT_EQ(PixelAt(p.Dump(4), left + c, top + r), colour) << c << ", " << r;
    }
  }
  EXPECT_GT(drawn, 0);

  // "d" with nothing under the mouse removes nothing.
  EXPECT_EQ(p.State(6).at("PointedCraft").get<int64_t>(), 0);
  // Nothing may even be marked dead, as the removal from the table comes one frame after the mark.
  // The count in frame 8 then confirms that none followed.
  EXPECT_TRUE(
      CraftsWhere(p.State(7), [](const Json& c) { return c.at("Dead").get<bool>(); }).empty());
  EXPECT_EQ(p.State(8).at("CraftCount").get<int64_t>(), after.at("CraftCount").get<int64_t>());
}

TEST(ScriptSession, TheSameScriptPlaysTheSameTwice) {
  // The frames come from different stages of the map script: before Alt, at the map order, with
  // the marker on the map, and after Alt is released.
  const std::vector<int> frames = {1, 13, 19, 32};
  const Played a = Play("alt_map", 33, frames, frames);
  // Calls session::Play directly to give the second run its own session name while it plays the
  // same script.
  const Played b = session::Play("alt_map_again", Script("alt_map"), 33, frames, frames);
  for (int f : frames) {
    // Compares the files as text and not as parsed values, so even the last digit of a coordinate
    // must agree. A random offset that differed between runs would show up here.
    EXPECT_EQ(fixture::ReadText(a.Dir / "out" / ("state" + std::to_string(f) + ".json")),
              fixture::ReadText(b.Dir / "out" / ("state" + std::to_string(f) + ".json")))
        << f;
    EXPECT_EQ(a.Dump(f), b.Dump(f)) << f;
  }
  // The logs must match as well, so nothing that changes from run to run, such as the session's
  // name or the time, may be written to them.
  EXPECT_EQ(fixture::ReadText(a.Dir / "kestrom.log"), fixture::ReadText(b.Dir / "kestrom.log"));
}

}  // namespace
