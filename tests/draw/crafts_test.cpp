/*
 * Pins down, pixel by pixel, what crafts, projectiles, selection brackets and status bars leave on
 * a page. Most cases build a Scene with a blank page, draw into it and compare the coloured
 * pixels, listed row by row from the left. Drawing also writes to the craft: a ship that shows its
 * picture takes the picture's spans as Width and Height, so a case can read those fields to learn
 * whether it was drawn. A screen position is the craft's position less the view's corner.
 */
#include "draw/crafts.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lib/lines.h"
#include "support/fixture.h"

namespace {

using fixture::PixelAt;

// Pictures 1 and 2 loaded, the tables built and a page to draw into.
struct Scene {
  explicit Scene(const std::string& name) : dir(fixture::TempDir(name)), dos(dir, out, "") {
    InitSinTable(t);
    InitCosTable(t);
    D2DReset(pictures);
    D2DAllocate(pictures);
    // Picture 1: 3 x 3 of colours 1..9. Picture 2: 1 x 1 of colour 50.
    fixture::WriteBytes(dir / "p1.ep", fixture::EpFile(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    fixture::WriteBytes(dir / "p2.ep", fixture::EpFile(1, 1, {50}));
    D2DLoadPicture(pictures, dos, "p1.ep", 1);
    D2DLoadPicture(pictures, dos, "p2.ep", 2);
    pictures.PictureCount = 2;
  }
  void Draw(Craft& c) { DrawCraft(page, c, clip, view, state, pictures, t, rng); }
  std::vector<PixelAt> Pixels() const { return fixture::PixelsOf(page); }

  std::filesystem::path dir;
  std::ostringstream out;
  // Built from dir and out, so it must stay below both: members are built in the order they are
  // declared.
  Dos dos;
  Tables t;
  Dreh2D pictures;
  Page page{};
  Clip clip{0, 0, BattleViewRight, ScreenHeight - 1};
  View view;
  DrawState state;
  RandomGen rng;
};

Craft Ship(double x, double y, int16_t kind) {
  Craft c;
  c.X = x;
  c.Y = y;
  c.Kind = kind;
  c.Side = 1;
  c.Heading = 180;
  return c;
}

TEST(SideColour, TheColoursOfTheSides) {
  // Sides 1 to 4 have colours of their own, 20 and 30 share 170, and a side without an entry falls
  // back to 5. Side 10 shows that being a multiple of ten is not enough.
  const std::pair<int, int> cases[] = {{1, 30},   {2, 20},   {3, 40}, {4, 50}, {20, 170},
                                       {30, 170}, {40, 160}, {0, 5},  {7, 5},  {10, 5}};
  for (auto [side, colour] : cases) {
    EXPECT_EQ(SideColour(static_cast<uint8_t>(side)), colour) << side;
  }
}

TEST(DrawCraft, AShipIsItsPictureCentredOnItsScreenPositionWithItsSpans) {
  Scene s("craft-ship");
  s.view = View{40, -10};
  Craft c = Ship(100, 50, 1);
  s.Draw(c);
  // Heading 180 draws the picture as stored, centred on (60, 60).
  const std::vector<PixelAt> expected = {{59, 59, 1}, {60, 59, 2}, {61, 59, 3},
                                         {59, 60, 4}, {60, 60, 5}, {61, 60, 6},
                                         {59, 61, 7}, {60, 61, 8}, {61, 61, 9}};
  EXPECT_EQ(s.Pixels(), expected);
  // A span is the distance between the outer pixels, one less than the size: 3 pixels give 2.
  EXPECT_EQ(c.Width, 2);
  EXPECT_EQ(c.Height, 2);
}

TEST(DrawCraft, ThePictureCentreIsPlacedOnWholePixels) {
  Scene s("craft-whole");
  Craft c = Ship(10.5, 20.49, 2);  // 10.5 rounds away from zero to 11
  c.Heading = 0.5;
  s.Draw(c);
  EXPECT_EQ(s.Pixels(), (std::vector<PixelAt>{{11, 20, 50}}));
  EXPECT_EQ(c.Width, 0);
  EXPECT_EQ(c.Height, 0);
}

TEST(DrawCraft, AKindWithoutAPictureDrawsOnlyItsBracketsAndBars) {
  Scene s("craft-nopicture");
  Craft c = Ship(50, 50, 3);
  c.Width = 4;
  c.Height = 4;
  c.Selected = 1;
  c.SinceHit = 0;
  s.Draw(c);
  // The reference page comes from the two functions called directly. Two blank pages would be
  // equal too, so the test also asks for pixels.
  Page expected{};
  DrawBrackets(1, expected, c, s.clip, s.view);
  DrawStatusBars(expected, c, s.clip, s.view, s.state);
  EXPECT_EQ(s.page, expected);
  EXPECT_FALSE(s.Pixels().empty());
  EXPECT_EQ(c.Width, 4);  // the spans stay as they were
  EXPECT_EQ(c.Height, 4);
}

TEST(DrawCraft, VisibilityUsesTheWholeSpanAsMargin) {
  struct Case {
    double x, y;
    bool drawn;
  };
  // A ship counts as visible while x + Width > 0 and x - Width < 279, and likewise with Height and
  // 199: -19.5 + 20 is 0.5 and passes, -20 + 20 is 0 and fails, 299 - 20 is 279 and fails. At
  // these places the 3 x 3 picture lies off the page, so the spans are checked instead of pixels.
  const Case cases[] = {{-19.5, 50, true}, {-20, 50, false}, {298.9, 50, true}, {299, 50, false},
                        {50, -9.9, true},  {50, -10, false}, {50, 208.9, true}, {50, 209, false}};
  for (const Case& k : cases) {
    Scene s("craft-visible");
    Craft c = Ship(k.x, k.y, 1);
    c.Width = 20;
    c.Height = 10;
    s.Draw(c);
    // A drawn ship takes its picture's spans; one that is not keeps its old ones.
    EXPECT_EQ(c.Width, k.drawn ? 2 : 20) << k.x << ", " << k.y;
    EXPECT_EQ(c.Height, k.drawn ? 2 : 10) << k.x << ", " << k.y;
  }
}

TEST(DrawCraft, ABoltIsTwoDotsAcrossItsFlightWithDarkeningTrails) {
  Scene s("craft-bolt");
  Craft bolt;
  bolt.X = 50;
  bolt.Y = 50;
  bolt.Kind = -2;
  bolt.Side = ProjectileSide(2);
  bolt.Heading = 0;
  bolt.Weapons[1].Type = Bolt;
  bolt.Weapons[1].Colour = 160;
  s.Draw(bolt);
  const std::vector<PixelAt> expected = {{47, 48, 156}, {53, 48, 156}, {47, 49, 158},
                                         {53, 49, 158}, {47, 50, 160}, {53, 50, 160}};
  EXPECT_EQ(s.Pixels(), expected);

  Scene t("craft-bolt-90");
  bolt.Heading = 90.4;  // rounds to 90: the dots above and below, the trails to the left
  // Each step back along a trail takes 2 from the 8-bit colour: 3, 1, then 1 - 2 wraps to 255.
  bolt.Weapons[1].Colour = 3;
  t.Draw(bolt);
  const std::vector<PixelAt> turned = {{48, 47, 255}, {49, 47, 1}, {50, 47, 3},
                                       {48, 53, 255}, {49, 53, 1}, {50, 53, 3}};
  EXPECT_EQ(t.Pixels(), turned);
}

TEST(DrawCraft, ABeamIsALineToItsGoal) {
  Scene s("craft-beam");
  s.view = View{10, 10};
  Craft beam;
  beam.X = 20;
  beam.Y = 20;
  // Less the view the goal is (14.5, 10.4), which rounds to (15, 10); the line holds both its
  // ends, so columns 10 to 15 make six pixels.
  beam.GoalX = 24.5;
  beam.GoalY = 20.4;
  beam.Kind = -1;
  beam.Side = ProjectileSide(1);
  beam.Weapons[1].Type = Beam;
  beam.Weapons[1].Colour = 170;
  s.Draw(beam);
  const std::vector<PixelAt> expected = {{10, 10, 170}, {11, 10, 170}, {12, 10, 170},
                                         {13, 10, 170}, {14, 10, 170}, {15, 10, 170}};
  EXPECT_EQ(s.Pixels(), expected);
}

TEST(DrawCraft, MissilesAndTorpedoesFlickerAroundTheirCentre) {
  struct Case {
    uint8_t type;
    int lines;
    double length;
  };
  for (const Case k : {Case{3, 2, 1.0}, Case{4, 3, 2.0}}) {
    Scene s("craft-flicker");
    SeedRandom(s.rng, 99);
    // Taken after seeding and before the draw, so the copy yields the same directions that
    // DrawCraft is about to use. A change to the number or order of its random draws shows up as a
    // mismatch below.
    RandomGen copy = s.rng;
    Craft m;
    m.X = 100;
    m.Y = 100;
    m.Kind = -3;
    m.Side = ProjectileSide(1);
    m.Weapons[1].Type = k.type;
    m.Weapons[1].Colour = 180;
    s.Draw(m);
    // The lines of the random directions drawn in k - 4, then the centre in k.
    Page expected{};
    for (int n = 0; n < k.lines; ++n) {
      const int r = Random(copy, 180);
      const double dx = k.length * s.t.SinTable[r];
      const double dy = k.length * s.t.CosTable[r];
      DrawLineReal(s.clip, 100 - dx, 100 - dy, 100 + dx, 100 + dy, 176, expected);
    }
    // Set last so that the centre keeps the full colour over the 176 of the lines.
    expected[100 * ScreenWidth + 100] = 180;
    EXPECT_EQ(s.page, expected) << "type " << int{k.type};
    EXPECT_EQ(NextRandom(s.rng), NextRandom(copy));  // exactly those draws were made
    for (const PixelAt& p : s.Pixels()) {
      EXPECT_LE(std::abs(p.X - 100), static_cast<int>(k.length));
      EXPECT_LE(std::abs(p.Y - 100), static_cast<int>(k.length));
    }
  }
}

TEST(DrawCraft, AnUnknownProjectileTypeDrawsNothing) {
  Scene s("craft-unknown");
  Craft p;
  p.X = 100;
  p.Y = 100;
  p.Kind = -4;
  p.Side = ProjectileSide(1);
  p.Weapons[1].Type = NoWeapon;
  s.Draw(p);
  EXPECT_TRUE(s.Pixels().empty());
}

TEST(DrawCraft, TheGoalLineOfASelectedShipIsDrawnEvenOutOfView) {
  struct Case {
    bool show;
    uint8_t side, selected;
    bool line;
  };
  // The line needs the switch on, a side that allows it and Selected 2; each case after the first
  // breaks one of the three.
  const Case cases[] = {
      {true, 1, 2, true}, {false, 1, 2, false}, {true, 1, 1, false}, {true, 10, 2, false}};
  for (const Case& k : cases) {
    Scene s("craft-goal");
    s.state.ShowTargetLines = k.show;
    Craft c = Ship(-100, 10, 2);
    c.Side = k.side;
    c.Selected = k.selected;
    c.GoalX = 5;
    c.GoalY = 10;
    s.Draw(c);
    std::vector<PixelAt> expected;
    if (k.line) {
      // The line starts at x = -100 and the clip cuts it at column 0, so the six columns up to the
      // goal remain.
      for (int x = 0; x <= 5; ++x)
        expected.push_back({x, 10, 90});
    }
    EXPECT_EQ(s.Pixels(), expected) << int{k.side} << " " << int{k.selected};
  }
}

TEST(DrawBrackets, FivePixelsAtEachCornerInDarkeningShades) {
  Scene s("brackets");
  s.view = View{-10, 5};
  Craft c = Ship(40.5, 35, 1);  // screen (50.5, 30): centre column 51
  c.Width = 4;                  // hx = 2 + 3
  c.Height = 3;                 // hy = 1 + 3
  // Corners lie at columns 51 - 5 and 51 + 5 and rows 30 - 4 and 30 + 4. Each has one pixel of 70
  // and two more along the row and the column, 3 darker at every step: 70, 67, 64.
  DrawBrackets(1, s.page, c, s.clip, s.view);
  const std::vector<PixelAt> expected = {{46, 26, 70}, {47, 26, 67}, {48, 26, 64}, {54, 26, 64},
                                         {55, 26, 67}, {56, 26, 70}, {46, 27, 67}, {56, 27, 67},
                                         {46, 28, 64}, {56, 28, 64}, {46, 32, 64}, {56, 32, 64},
                                         {46, 33, 67}, {56, 33, 67}, {46, 34, 70}, {47, 34, 67},
                                         {48, 34, 64}, {54, 34, 64}, {55, 34, 67}, {56, 34, 70}};
  EXPECT_EQ(s.Pixels(), expected);
}

TEST(DrawBrackets, ModeTwoTakesTheSideColourAndOtherModesNothing) {
  Scene s("brackets-mode");
  Craft c = Ship(100, 100, 1);
  c.Width = 0;
  c.Height = 0;
  c.Side = 7;
  DrawBrackets(3, s.page, c, s.clip, s.view);
  EXPECT_TRUE(s.Pixels().empty());
  // Zero spans still leave the margin of 3, so the corners are at 97 and 103. The shades wrap in 8
  // bits: 5, 2, then 2 - 3 is 255.
  DrawBrackets(2, s.page, c, s.clip, s.view);
  // Colour 5 for side 7: its shades are 2 and 255.
  const std::vector<PixelAt> topLeft = {{97, 97, 5}, {98, 97, 2}, {99, 97, 255}};
  const std::vector<PixelAt> got = s.Pixels();
  ASSERT_EQ(got.size(), 20u);
  EXPECT_EQ(std::vector<PixelAt>(got.begin(), got.begin() + 3), topLeft);
  EXPECT_EQ(got[3], (PixelAt{101, 97, 255}));
  EXPECT_EQ(got[5], (PixelAt{103, 97, 5}));
}

TEST(DrawStatusBars, BarsByShieldAndHull) {
  struct Case {
    uint16_t shield, maxShield, hull, maxHull, width;
    int shieldLength;  // -1: no shield bar
    int hullLength;
  };
  // A bar's length is (Width + 2) * value / maximum, rounded, and a bar covers one pixel more than
  // its length: with width 18 and hull 50 of 100 that is 20 * 0.5 = 10, drawn over 11 pixels.
  const Case cases[] = {
      {0, 100, 50, 100, 18, -1, 10},     // no shield bar; a hull bar of 11 pixels
      {100, 100, 100, 100, 18, 20, 20},  // full bars: w + 3 pixels
      {100, 100, 100, 100, 17, 19, 19},
      {25, 100, 0, 100, 10, 3, 0},  // 3 exactly; a bar of length 0 is one pixel
      {30, 0, 10, 0, 10, 0, 0},     // no maximum: length 0
      {1, 8, 1, 8, 2, 1, 1},        // 0.5 rounds away from zero
  };
  for (const Case& k : cases) {
    Scene s("bars");
    s.view = View{5, -5};
    Craft c = Ship(105, 95, 1);  // screen (100, 100)
    c.Shield = k.shield;
    c.MaxShield = k.maxShield;
    c.Hull = k.hull;
    c.MaxHull = k.maxHull;
    c.Width = k.width;
    c.Height = 6;
    DrawStatusBars(s.page, c, s.clip, s.view, s.state);
    const int hw = k.width / 2;
    const int x0 = 100 - hw - 1;
    Page expected{};
    auto set = [&](int x, int y, uint8_t colour) {
      expected[static_cast<size_t>(y * ScreenWidth + x)] = colour;
    };
    // A shield of 0 drops the bar itself, while the end marks on its row are still expected. A
    // hull of 0 keeps one pixel.
    if (k.shieldLength >= 0) {
      for (int x = x0; x <= x0 + k.shieldLength; ++x)
        set(x, 108, 90);
    }
    for (int x = x0; x <= x0 + k.hullLength; ++x)
      set(x, 109, 100);
    // The end marks come last: a full bar of odd width ends on the right mark, which shows.
    for (int y : {108, 109}) {
      set(100 - hw - 2, y, 80);
      set(100 + hw + 2, y, 80);
    }
    EXPECT_EQ(s.Pixels(), fixture::PixelsOf(expected))
        << k.shield << "/" << k.maxShield << " " << k.hull << "/" << k.maxHull << " width "
        << k.width;
  }
}

TEST(DrawStatusBars, ShownForSeventyFramesAfterAHitWhileSwitchedOn) {
  struct Case {
    uint16_t sinceHit;
    bool show;
    uint8_t side;
    bool bars;
  };
  // A count of 69 since the hit is the last that shows bars. The craft has no picture and is not
  // selected, so any pixel on the page comes from the bars.
  const Case cases[] = {
      {69, true, 1, true}, {70, true, 1, false}, {0, false, 1, false}, {0, true, 20, false}};
  for (const Case& k : cases) {
    Scene s("bars-when");
    s.state.ShowStatusBars = k.show;
    Craft c = Ship(100, 100, 5);  // no picture
    c.Side = k.side;
    c.SinceHit = k.sinceHit;
    s.Draw(c);
    EXPECT_EQ(s.Pixels().empty(), !k.bars) << k.sinceHit;
  }
  Scene off("bars-off");
  off.state.ShowStatusBars = false;
  // DrawStatusBars heeds the switch itself, also when called without DrawCraft.
  DrawStatusBars(off.page, Ship(100, 100, 5), off.clip, off.view, off.state);
  EXPECT_TRUE(off.Pixels().empty());
}

}  // namespace
