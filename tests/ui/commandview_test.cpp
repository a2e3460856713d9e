/*
 * Runs the normal battle view through whole frames and checks selection, control groups, camera,
 * cursor and panel outline. A press in the view opens a box; the release is then either a click on
 * the pointed craft or a drag that takes the side 1 ships overlapping the box, depending on how
 * long the button was down and how far the mouse went. Shift and Ctrl change what becomes of the
 * earlier selection or of the camera. Where a test sets no view, it starts at (0, 0), so battle
 * and screen coordinates are the same.
 */
#include "ui/commandview.h"

#include <gtest/gtest.h>

#include "tests/ui/ui_game.h"

namespace {

using uitest::LeftButton;
using uitest::UiGame;

using Indices = std::vector<int>;

TEST(CommandView, DragSelectsExactlyTheOwnShipsInside) {
  struct Case {
    const char* name;
    uint8_t keys;
    bool keepsOld;
  };
  for (const Case& c : {Case{"plain", 0, false}, Case{"shift", KeyFlagLeftShift, true},
                        Case{"ctrl", KeyFlagCtrl, true}}) {
    UiGame u(std::string("drag") + c.name);
    // Created first, so it has the lowest index. The selection is listed in index order, which is
    // why this ship goes to the front of the expected list below.
    const int old = u.Ship(1, 220, 100);  // selected before, outside the box
    Indices inside;
    inside.push_back(u.Ship(1, 60, 60));
    // Side 2 ships inside the box must be passed over: a drag takes own ships only.
    u.Ship(2, 80, 70);
    inside.push_back(u.Ship(1, 140, 110));
    inside.push_back(u.Ship(1, 100, 90));
    u.Ship(2, 120, 100);
    inside.push_back(u.Ship(1, 70, 115));
    u.Ship(1, 100, 160);  // below the box
    u.craft(old).Selected = CraftSelected;
    u.Keys(c.keys);
    u.Drag(50, 50, 150, 120);
    Indices want = inside;
    if (c.keepsOld) want.insert(want.begin(), old);
    EXPECT_EQ(u.SelectedCrafts(), want) << c.name;
    EXPECT_EQ(u.g().mouseState.BoxState, BoxNone);
  }
}

// The hit box overlaps the box strictly: touching an edge is not enough.
TEST(CommandView, BoxOverlapIsStrictOnAllSides) {
  // Half the hit box is added to or taken from the centre before comparing. At x = 95 the right
  // edge is 95 + 5 = 100, which only touches BoxLeft; at 95.5 it reaches 100.5 and overlaps.
  struct Case {
    double x, y;
    bool in;
  };
  // InBox is called directly here, so the sorted edges are filled in by hand instead of by a mouse
  // poll.
  MouseState m;
  m.BoxLeft = 100;
  m.BoxTop = 50;
  m.BoxRight = 200;
  m.BoxBottom = 80;
  // A 10 x 6 hit box: half sizes 5 and 3.
  const Case cases[] = {{95.0, 60.0, false},  {95.5, 60.0, true},   {205.0, 60.0, false},
                        {204.9, 60.0, true},  {150.0, 47.0, false}, {150.0, 47.1, true},
                        {150.0, 83.0, false}, {150.0, 82.9, true},  {150.0, 65.0, true}};
  for (const Case& c : cases) {
    Craft k;
    k.X = c.x;
    k.Y = c.y;
    k.Width = 10;
    k.Height = 6;
    EXPECT_EQ(InBox(k, m), c.in) << c.x << ", " << c.y;
  }
  Craft odd;  // an odd span halves down: 11 x 7 is still 5 and 3
  odd.X = 95.0;
  odd.Y = 60.0;
  odd.Width = 11;
  odd.Height = 7;
  // Without the halving down, the half width would be 5.5 and the ship would reach 100.5, inside
  // the box.
  EXPECT_FALSE(InBox(odd, m));
}

TEST(CommandView, ClickOnEmptySpace) {
  struct Case {
    const char* name;
    uint8_t keys;
    bool cleared;
  };
  for (const Case& c : {Case{"plain", 0, true}, Case{"shift", KeyFlagRightShift, false},
                        Case{"ctrl", KeyFlagCtrl, false}}) {
    UiGame u(std::string("empty") + c.name);
    const int a = u.Ship(1, 50, 50);
    const int b = u.Ship(2, 80, 50);
    u.craft(a).Selected = CraftSelected;
    u.craft(b).Selected = CraftSelected;
    // The camera starts out following a craft so that letting it go can be noticed.
    u.g().world.CameraMode = CameraFollow;
    u.g().world.CameraCraft = static_cast<uint16_t>(b);
    u.Keys(c.keys);
    u.Click(LeftButton, 200, 150);
    // Either modifier key keeps the selection, which may hold ships of both sides.
    EXPECT_EQ(u.SelectedCrafts(), c.cleared ? Indices{} : (Indices{a, b})) << c.name;
    // Only a Ctrl-click on empty space lets the view go free.
    EXPECT_EQ(u.g().world.CameraMode, c.keys == KeyFlagCtrl ? CameraFree : CameraFollow) << c.name;
  }
}

// A plain click leaves the clicked ship as the whole selection, whether or not it was selected
// before. Shift switches that one ship on or off and keeps the rest; Ctrl leaves the selection
// alone and makes the camera follow the ship.
TEST(CommandView, ClickOnAShip) {
  struct Case {
    const char* name;
    uint8_t keys;
    bool targetSelectedBefore;
    Indices want;  // of the crafts 1 (clicked), 2, 3
    uint8_t camera;
  };
  const Case cases[] = {
      {"only", 0, false, {1}, CameraFree},
      {"onlyagain", 0, true, {1}, CameraFree},
      {"shiftadds", KeyFlagLeftShift, false, {1, 2}, CameraFree},
      {"shiftremoves", KeyFlagLeftShift, true, {2}, CameraFree},
      {"ctrlfollows", KeyFlagCtrl, false, {2}, CameraFollow},
  };
  for (const Case& c : cases) {
    UiGame u(std::string("ship") + c.name);
    // The wanted lists rely on this order of creation: the three ships become crafts 1, 2 and 3.
    u.Ship(1, 100, 100);
    u.Ship(1, 30, 30);
    u.Ship(1, 30, 60);
    u.craft(2).Selected = CraftSelected;
    if (c.targetSelectedBefore) u.craft(1).Selected = CraftSelected;
    u.Keys(c.keys);
    // Slightly off the centre, yet still inside the hit box.
    u.Click(LeftButton, 101, 102);
    EXPECT_EQ(u.SelectedCrafts(), c.want) << c.name;
    EXPECT_EQ(u.g().world.CameraMode, c.camera) << c.name;
    if (c.camera == CameraFollow) {
      EXPECT_EQ(u.g().world.CameraCraft, 1);
    }
  }
}

// A click is not limited to side 1, unlike a drag box, and it replaces the own selection just the
// same.
TEST(CommandView, ClickOnAnEnemySelectsIt) {
  UiGame u("enemyclick");
  const int own = u.Ship(1, 30, 30);
  const int enemy = u.Ship(2, 100, 100);
  u.craft(own).Selected = CraftSelected;
  u.Click(LeftButton, 100, 100);
  EXPECT_EQ(u.SelectedCrafts(), Indices{enemy});
}

// The mouse at (101, 100) lies in the hit boxes of crafts 1 and 2. The later one has to win for
// both pointing and selecting.
TEST(CommandView, TheHigherIndexWinsUnderTheMouse) {
  UiGame u("overlap");
  u.Ship(1, 100, 100);
  const int upper = u.Ship(2, 102, 101);
  u.Ship(1, 200, 100);
  u.Click(LeftButton, 101, 100);
  EXPECT_EQ(u.g().command.PointedCraft, upper);
  EXPECT_EQ(u.SelectedCrafts(), Indices{upper});
}

TEST(CommandView, PointingIsStrictAndSetsTheCursorKind) {
  struct Case {
    int x, y;
    uint16_t pointed;
  };
  // Ship 1 at (100, 100) with a 10 x 6 hit box, seen through the view (-20, 30):
  // on the screen its box runs strictly between (115, 67) and (125, 73).
  const Case cases[] = {{120, 70, 1}, {115, 70, 0}, {116, 70, 1}, {124, 70, 1}, {125, 70, 0},
                        {120, 67, 0}, {120, 68, 1}, {120, 72, 1}, {120, 73, 0}};
  UiGame u("pointing");
  u.Ship(1, 100, 100, 10, 6);
  u.g().view = {-20, 30};
  // One game serves all the cases, so a miss that follows a hit also shows that the earlier craft
  // has been dropped.
  for (const Case& c : cases) {
    u.Mouse(c.x, c.y);
    u.Frame();
    EXPECT_EQ(u.g().command.PointedCraft, c.pointed) << c.x << ", " << c.y;
    EXPECT_EQ(u.g().overlay.CursorKind, c.pointed ? 2 : 1) << c.x << ", " << c.y;
    u.g().overlay.CursorKind = 1;  // as the cursor drawing does
  }
}

// Cursor kind 2 stands for side 1, 3 for side 2 and 4 for the other sides up to 9. From side 10 on
// nothing is pointed at and the kind stays 1.
TEST(CommandView, CursorKindTellsTheSideAndProjectilesAreNotPointed) {
  struct Case {
    uint8_t side;
    uint16_t pointed;
    uint8_t cursor;
  };
  for (const Case c : {Case{1, 1, 2}, Case{2, 1, 3}, Case{3, 1, 4}, Case{9, 1, 4}, Case{10, 0, 1},
                       Case{20, 0, 1}}) {
    UiGame u("cursor" + std::to_string(c.side));
    u.Ship(c.side, 140, 100);
    u.Mouse(140, 100);
    u.Frame();
    EXPECT_EQ(u.g().command.PointedCraft, c.pointed) << int{c.side};
    EXPECT_EQ(u.g().overlay.CursorKind, c.cursor) << int{c.side};
  }
}

TEST(CommandView, PointedCraftStaysWhileTheMouseIsOverThePanel) {
  UiGame u("panelpoint");
  u.Ship(1, 275, 100);
  u.Mouse(276, 100);
  u.Frame();
  EXPECT_EQ(u.g().command.PointedCraft, 1);
  // Column 300 lies beyond the battle view's last column, 279, so the craft is kept although the
  // mouse has left its hit box. Back in the view, the next frame finds nothing and clears it.
  u.Mouse(300, 100);
  u.Frame();
  EXPECT_EQ(u.g().command.PointedCraft, 1);
  u.Mouse(200, 100);
  u.Frame();
  EXPECT_EQ(u.g().command.PointedCraft, 0);
}

// A press held still: a click up to nine frames, a drag (a box of one point) from ten.
TEST(CommandView, AHeldPressBecomesADragAtTenFrames) {
  struct Case {
    int frames;
    Indices want;
  };
  // The click goes to the enemy on top; the point box takes only the own ship.
  for (const Case& c : {Case{1, {3}}, Case{9, {3}}, Case{10, {2}}, Case{30, {2}}}) {
    UiGame u("heldpress" + std::to_string(c.frames));
    u.Ship(1, 20, 20);
    u.Ship(1, 100, 100);
    u.Ship(2, 101, 100);
    // Selected beforehand to show that click and drag alike replace the old selection.
    u.craft(1).Selected = CraftSelected;
    u.Mouse(100, 100);
    u.Press(LeftButton);
    // After 9 frames the release is still a click and takes craft 3, the higher index under the
    // mouse. After 10 it is a drag whose box is the single point (100, 100), which overlaps both
    // ships but can only take craft 2.
    u.Frames(c.frames);
    u.Release(LeftButton);
    u.Frame();
    EXPECT_EQ(u.SelectedCrafts(), c.want) << c.frames;
  }
}

// A short drag ending on a ship is a box, not a click on that ship.
TEST(CommandView, AQuickDragEndingOnAShipIsNotAClickOnIt) {
  UiGame u("quickdrag");
  const int enemy = u.Ship(2, 100, 100);
  const int own = u.Ship(1, 60, 60);
  // Fifty pixels of travel make this a drag although the button was hardly down.
  u.Drag(50, 50, 100, 100);  // down for two readings only
  EXPECT_EQ(u.craft(enemy).Selected, CraftNotSelected);
  EXPECT_EQ(u.craft(own).Selected, CraftSelected);
  // The enemy is pointed at and its hit box overlaps the corner of the box, yet neither is enough
  // to select it.
  EXPECT_EQ(u.g().command.PointedCraft, enemy);
}

TEST(CommandView, DragBoxIsDrawnOnlyOnceThePressCannotBeAClick) {
  UiGame u("dragfeedback");
  u.Mouse(100, 100);
  u.Press(LeftButton);
  u.Frame();
  EXPECT_EQ(u.g().mouseState.BoxState, BoxDragging);
  // Five columns and nine rows away, which is the furthest a click may stray on the vertical axis.
  u.Mouse(105, 109);  // within nine pixels: still a possible click
  for (int frame = 2; frame <= 9; ++frame) {
    u.Frame();
    EXPECT_EQ(u.Pixel(100, 104), 0) << frame;
  }
  u.Frame();  // the tenth reading down: held
  // One pixel from each of the four sides, then one from the inside, which must stay empty.
  EXPECT_EQ(u.Pixel(100, 104), 30);
  EXPECT_EQ(u.Pixel(105, 104), 30);
  EXPECT_EQ(u.Pixel(102, 100), 30);
  EXPECT_EQ(u.Pixel(102, 109), 30);
  EXPECT_EQ(u.Pixel(102, 104), 0);

  // A new game tests the distance rule alone: here the box shows on the second reading, long
  // before the hold limit.
  UiGame far("dragfar");
  far.Mouse(100, 100);
  far.Press(LeftButton);
  far.Frame();
  far.Mouse(100, 110);  // ten pixels away: a drag at once
  far.Frame();
  EXPECT_EQ(far.Pixel(100, 105), 30);
}

TEST(CommandView, TheMouseIsHeldToTheBattleViewWhileTheButtonIsDown) {
  UiGame u("dragwindow");
  u.Mouse(200, 100);
  u.Press(LeftButton);
  u.Frame();
  // The mouse driver counts two steps to a column: 558 is twice 279, the last column of the battle
  // view, and 638 is twice 319, the last of the screen.
  EXPECT_EQ(u.pc().Mouse().MaxX, 558);
  EXPECT_EQ(u.g().mouse.MouseCX, 200);  // halved again after the window call
  u.Mouse(319, 100);
  u.Frame();
  EXPECT_EQ(u.g().mouse.MouseCX, BattleViewRight);
  u.Release(LeftButton);
  u.Frame();
  // The release gives the mouse its full range back but does not move it, so it stays at the edge
  // where it was stopped.
  EXPECT_EQ(u.pc().Mouse().MaxX, 638);
  EXPECT_EQ(u.g().mouse.MouseCX, BattleViewRight);
}

TEST(CommandView, APressOverThePanelStartsNoBox) {
  UiGame u("panelpress");
  u.Mouse(290, 100);
  u.Press(LeftButton);
  u.Frame();
  EXPECT_EQ(u.g().mouseState.BoxState, BoxNone);
  // With no box there is nothing to confine the mouse to, so its range is not narrowed.
  EXPECT_EQ(u.pc().Mouse().MaxX, 638);
}

// Follows one set of crafts through assigning, recalling, adding and cancelling. The steps build
// on each other: the groups assigned first decide every later selection.
TEST(CommandView, GroupKeys) {
  UiGame u("groups");
  const int a = u.Ship(1, 20, 20);
  const int b = u.Ship(1, 40, 20);
  const int leaver = u.Ship(1, 60, 20);
  const int other = u.Ship(1, 80, 20);
  const int enemy = u.Ship(2, 100, 20);
  Game& g = u.g();
  u.craft(a).Group = 1;
  u.craft(b).Group = 3;
  u.craft(leaver).Group = 3;
  u.craft(other).Group = 2;
  u.craft(enemy).Group = 3;
  for (int i : {a, b, enemy})
    u.craft(i).Selected = CraftSelected;

  // "g" makes the next digit assign a group instead of selecting one.
  u.Type("g");
  u.Frame();
  EXPECT_TRUE(g.command.GroupMode);
  // Assigning redefines the group: the selected own ships join it, even from another group as a
  // does, and own members that are not selected drop to group 0. The digit also ends the mode.
  u.Type("3");
  u.Frame();
  EXPECT_FALSE(g.command.GroupMode);
  EXPECT_EQ(u.craft(a).Group, 3);
  EXPECT_EQ(u.craft(b).Group, 3);
  EXPECT_EQ(u.craft(leaver).Group, 0);
  EXPECT_EQ(u.craft(other).Group, 2);
  EXPECT_EQ(u.craft(enemy).Group, 3);  // side 2 keeps what it had
  EXPECT_EQ(u.SelectedCrafts(), (Indices{a, b, enemy}));

  u.Type("2");  // selects group 2 in place of the selection
  u.Frame();
  EXPECT_EQ(u.SelectedCrafts(), Indices{other});
  u.Keys(KeyFlagLeftShift);
  u.Type("3");  // with Shift: added
  u.Frame();
  u.Keys(0);
  EXPECT_EQ(u.SelectedCrafts(), (Indices{a, b, other}));
  // Without Shift the digit replaces the selection. The enemy carries group 3 too but is not
  // recalled, since only side 1 ships are.
  u.Type("3");
  u.Frame();
  EXPECT_EQ(u.SelectedCrafts(), (Indices{a, b}));

  u.Type("g");
  u.Frame();
  // A second "g" cancels the mode, so the following digit selects group 2 and must not assign a to
  // it.
  u.Type("g");
  u.Frame();
  EXPECT_FALSE(g.command.GroupMode);
  u.Type("2");
  u.Frame();
  EXPECT_EQ(u.SelectedCrafts(), Indices{other});
  EXPECT_EQ(u.craft(a).Group, 3);
}

TEST(CommandView, TargetLinesKeyToggles) {
  UiGame u("tkey");
  u.Type("t");
  u.Frame();
  EXPECT_TRUE(u.g().draw.ShowTargetLines);
  // Key codes tell capitals apart, so the setting must survive this press.
  u.Type("T");  // another code
  u.Frame();
  EXPECT_TRUE(u.g().draw.ShowTargetLines);
  u.Type("t");
  u.Frame();
  EXPECT_FALSE(u.g().draw.ShowTargetLines);
}

TEST(CommandView, PanelButtonOutlineLightsUnderTheMouse) {
  struct Case {
    int x, y;
    uint8_t colour;
  };
  // The corners (300, 170) and (316, 186) still belong to the button, while column 299 and row 187
  // are one pixel outside it.
  for (const Case c : {Case{200, 100, 26}, Case{300, 170, 30}, Case{316, 186, 30},
                       Case{299, 170, 26}, Case{305, 187, 26}}) {
    UiGame u("button" + std::to_string(c.x) + "_" + std::to_string(c.y));
    u.Mouse(c.x, c.y);
    u.Frame();
    // Two pixels of margin on each side show that only the outline itself is drawn.
    for (int y = 168; y <= 188; ++y) {
      for (int x = 298; x <= 318; ++x) {
        const bool border = (x == 300 || x == 316 || y == 170 || y == 186) && x >= 300 &&
                            x <= 316 && y >= 170 && y <= 186;
        EXPECT_EQ(u.Pixel(x, y), border ? c.colour : 0) << x << ", " << y;
      }
    }
    // The button lies right of the battle view, so after the frame the clip window has to end at
    // the view's edge again, or later drawing could spill over the panel.
    EXPECT_EQ(u.g().vga.clip.ClipRight, BattleViewRight);
  }
}

// Entry 300 lies far above CraftCount, so clearing has to run over the table and not just over the
// crafts in use. The flag tells whether Shift is held, in which case nothing changes.
TEST(CommandView, ClearSelectionEmptiesAllEntriesUnlessShift) {
  CraftTable t;
  t.CraftCount = 2;
  t[1].Selected = CraftSelected;
  t[300].Selected = CraftSelected;
  ClearSelection(t, true);
  EXPECT_EQ(t[1].Selected, CraftSelected);
  ClearSelection(t, false);
  EXPECT_EQ(t[1].Selected, CraftNotSelected);
  EXPECT_EQ(t[300].Selected, CraftNotSelected);
}

}  // namespace
