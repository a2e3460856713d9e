/*
 * Checks markers and explosions by the pixels they leave and by the fields that drawing changes: a
 * marker near its end darkens its own Colour, and an explosion takes the spans of the frame it
 * shows. One that is out of view or has no frame to show leaves those fields alone. Marker cases
 * build the expected picture with Segments; explosion cases load thirteen frames of known width
 * and colour through Frames, so the pixels tell which slot was drawn.
 */
#include "draw/markers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/fixture.h"

namespace {

using fixture::PixelAt;

const Clip kPlay{0, 0, BattleViewRight, ScreenHeight - 1};

struct Segment {
  int x1, y1, x2, y2;  // horizontal or vertical, x1 <= x2, y1 <= y2
};

// Both ends count, so {0, 100, 0, 100} is one pixel. The order of the segments does not matter, as
// they pass through a page.
std::vector<PixelAt> Segments(const std::vector<Segment>& segments, uint8_t c) {
  Page page{};
  for (const Segment& s : segments) {
    for (int y = s.y1; y <= s.y2; ++y) {
      for (int x = s.x1; x <= s.x2; ++x)
        page[static_cast<size_t>(y * ScreenWidth + x)] = c;
    }
  }
  return fixture::PixelsOf(page);
}

// Under View{400, 200} this marker stands at (100, 100), and its half spans of 6 make the
// crosshair's arms stop at 94 and begin again at 106.
Marker WorldMarker(uint16_t framesLeft, uint8_t colour) {
  Marker m;
  m.X = 500;
  m.Y = 300;
  m.HalfWidth = 6;
  m.HalfHeight = 6;
  m.FramesLeft = framesLeft;
  m.Colour = colour;
  m.InWorld = true;
  return m;
}

TEST(DrawMarker, TheSweepInAndTheFullCrosshair) {
  struct Case {
    uint16_t framesLeft;
    uint8_t colourAfter;
    std::vector<Segment> lines;
  };
  const std::vector<Segment> full = {
      {0, 100, 94, 100}, {106, 100, 279, 100}, {100, 0, 100, 94}, {100, 106, 100, 199}};
  // t is 20 - FramesLeft, and the arms grow from the edges to their full length in four steps,
  // rounded: the left one spans 94, so t = 2 gives 47 and t = 3 gives 70.5, up to 71; the right
  // one spans 173, so t = 3 gives 129.75 and starts at 279 - 130 = 149.
  const Case cases[] = {
      // t = 0: a single pixel on each edge of the view.
      {20, 70, {{0, 100, 0, 100}, {279, 100, 279, 100}, {100, 0, 100, 0}, {100, 199, 100, 199}}},
      // t = 2: a = 47, b = 87, d = 47, e = 47.
      {18, 70, {{0, 100, 47, 100}, {192, 100, 279, 100}, {100, 0, 100, 47}, {100, 152, 100, 199}}},
      {17, 70, {{0, 100, 71, 100}, {149, 100, 279, 100}, {100, 0, 100, 71}, {100, 129, 100, 199}}},
      {16, 70, full},
      {10, 70, full},
      {9, 69, full},  // the last nine frames darken the marker
      {1, 69, full},
  };
  for (const Case& c : cases) {
    Page page{};
    Marker m = WorldMarker(c.framesLeft, 70);
    // Darkening changes the marker itself and comes before the drawing, so the lines already have
    // the new colour.
    DrawMarker(page, m, kPlay, View{400, 200});
    EXPECT_EQ(fixture::PixelsOf(page), Segments(c.lines, c.colourAfter))
        << "FramesLeft " << c.framesLeft;
    EXPECT_EQ(m.Colour, c.colourAfter);
  }
}

TEST(DrawMarker, NothingWithNoFramesLeftAndTheColourWrapsBelowZero) {
  Page page{};
  Marker m = WorldMarker(0, 70);
  DrawMarker(page, m, kPlay, View{400, 200});
  EXPECT_TRUE(fixture::PixelsOf(page).empty());
  EXPECT_EQ(m.Colour, 70);
  Marker dark = WorldMarker(3, 0);
  DrawMarker(page, dark, kPlay, View{400, 200});
  EXPECT_EQ(dark.Colour, 255);
  EXPECT_EQ(page[100 * ScreenWidth + 0], 255);
}

TEST(DrawMarker, AScreenMarkerIgnoresTheView) {
  Marker m = WorldMarker(10, 70);
  m.X = 100;
  m.Y = 100;
  m.InWorld = false;
  Page page{};
  // A view this far off would push the crosshair out of the page if it were subtracted.
  DrawMarker(page, m, kPlay, View{-5000, 7000});
  EXPECT_EQ(
      fixture::PixelsOf(page),
      Segments({{0, 100, 94, 100}, {106, 100, 279, 100}, {100, 0, 100, 94}, {100, 106, 100, 199}},
               70));
}

TEST(DrawMarker, VisibilityReachesHalfTheGapBeyondTheView) {
  struct Case {
    int32_t x, y;
    bool drawn;
  };
  const View view{400, 200};
  // The edges differ: x + 6 >= 0 is enough on the left, where -6 passes and -7 fails, but x - 6
  // must stay below 279 on the right, where 284 passes and 285 fails. Rows follow the same rule
  // with 199.
  const Case cases[] = {
      {400 + 279 + 6, 300, false}, {400 + 279 + 5, 300, true},  {400 - 6, 300, true},
      {400 - 7, 300, false},       {500, 200 - 6, true},        {500, 200 - 7, false},
      {500, 200 + 199 + 5, true},  {500, 200 + 199 + 6, false},
  };
  for (const Case& c : cases) {
    Marker m = WorldMarker(5, 70);
    m.X = c.x;
    m.Y = c.y;
    Page page{};
    DrawMarker(page, m, kPlay, view);
    EXPECT_EQ(!fixture::PixelsOf(page).empty(), c.drawn) << c.x << ", " << c.y;
    EXPECT_EQ(m.Colour, c.drawn ? 69 : 70);  // a marker out of view keeps its colour
  }
}

TEST(ExplosionSlot, TheFrameTable) {
  struct Case {
    uint16_t kind;
    std::vector<uint16_t> slots;  // for FramesLeft 0, 1, 2, ...
  };
  // Slot 0 means no frame. As the count runs down, kind 1 plays slots 1 to 3 over six frames and
  // kind 2 slots 7 to 13 over thirteen, slot 12 lasting one frame and the others two.
  const Case cases[] = {
      {1, {0, 3, 3, 2, 2, 1, 1, 0, 0}},
      {2, {0, 13, 13, 12, 11, 11, 10, 10, 9, 9, 8, 8, 7, 7, 0}},
      {0, {0, 0, 0, 0, 0}},
      {3, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (size_t f = 0; f < c.slots.size(); ++f) {
      EXPECT_EQ(ExplosionSlot(c.kind, static_cast<uint16_t>(f)), c.slots[f])
          << "kind " << c.kind << " FramesLeft " << f;
    }
  }
}

// Thirteen frames: slot n is an n x 1 picture of colour n.
struct Frames {
  Frames() : dir(fixture::TempDir("explosion-frames")), dos(dir, out, "") {
    V2DAllocate(v);
    for (int n = 1; n <= 13; ++n) {
      const std::string file = std::string("f") + std::to_string(n) + ".ep";
      fixture::WriteBytes(dir / file, fixture::SolidEp(n, 1, static_cast<uint8_t>(n)));
      uint8_t slot = 0;
      V2DLoadFrame(v, dos, file, slot);
    }
  }
  std::filesystem::path dir;
  std::ostringstream out;
  Dos dos;
  V2D v;
};

TEST(DrawExplosion, DrawsTheFrameOfItsRemainingLifeCentred) {
  Frames f;
  struct Case {
    uint16_t kind, framesLeft, slot;
  };
  const Case cases[] = {{1, 4, 2}, {1, 6, 1}, {2, 4, 11}, {2, 3, 12}, {2, 13, 7}};
  for (const Case& c : cases) {
    Explosion e;
    e.X = 1100;
    e.Y = 2050;
    e.Kind = c.kind;
    e.FramesLeft = c.framesLeft;
    Page page{};
    DrawExplosion(page, e, kPlay, View{1000, 2000}, f.v);
    // Slot s is s pixels wide, centred on column 100: it starts at 100 - (s - 1) div 2.
    std::vector<PixelAt> expected;
    // Even widths reach one column further right: slot 2 covers 100 and 101, slot 12 covers 95 to
    // 106.
    const int left = 100 - (c.slot - 1) / 2;
    for (int x = left; x < left + c.slot; ++x)
      expected.push_back({x, 50, static_cast<uint8_t>(c.slot)});
    EXPECT_EQ(fixture::PixelsOf(page), expected) << c.kind << "/" << c.framesLeft;
    EXPECT_EQ(e.Width, c.slot - 1);
    EXPECT_EQ(e.Height, 0);
  }
}

TEST(DrawExplosion, NothingForACountWithoutAFrame) {
  Frames f;
  for (uint16_t framesLeft : {uint16_t{0}, uint16_t{7}, uint16_t{14}}) {
    Explosion e;
    e.X = 100;
    e.Y = 100;
    e.Kind = framesLeft == 7 ? 1 : 2;
    e.FramesLeft = framesLeft;
    Page page{};
    DrawExplosion(page, e, kPlay, View{}, f.v);
    EXPECT_TRUE(fixture::PixelsOf(page).empty()) << framesLeft;
    EXPECT_EQ(e.Width, 5);
    EXPECT_EQ(e.Height, 5);
  }
}

TEST(DrawExplosion, VisibilityByHalfItsSpans) {
  Frames f;
  struct Case {
    int32_t x, y;
    bool drawn;
  };
  // Visibility goes by the old span of 10, before the frame's 12 replaces it: x + 5 > 0 and x - 5
  // < 279, so -5 fails, though a half span of 6 would let it pass. Rows work alike with 199.
  const Case cases[] = {{-3, 50, true}, {-5, 50, false}, {279 + 4, 50, true}, {279 + 5, 50, false},
                        {50, -4, true}, {50, -5, false}, {50, 199 + 4, true}, {50, 199 + 5, false}};
  for (const Case& c : cases) {
    Explosion e;
    e.X = c.x;
    e.Y = c.y;
    e.Kind = 2;
    e.FramesLeft = 1;  // slot 13: 13 x 1, reaching 6 columns either side
    e.Width = 10;
    e.Height = 10;
    Page page{};
    DrawExplosion(page, e, kPlay, View{}, f.v);
    // A drawn explosion takes the frame's spans, which change Width; one not drawn keeps 10.
    EXPECT_EQ(e.Width, c.drawn ? 12 : 10) << c.x << ", " << c.y;
  }
  Explosion partly;
  partly.X = -3;
  partly.Y = 50;
  partly.Kind = 2;
  partly.FramesLeft = 1;
  partly.Width = 10;
  Page page{};
  // Thirteen columns centred on -3 run from -9 to 3; the clip leaves 0 to 3.
  DrawExplosion(page, partly, kPlay, View{}, f.v);
  std::vector<PixelAt> expected;
  for (int x = 0; x <= 3; ++x)
    expected.push_back({x, 50, 13});
  EXPECT_EQ(fixture::PixelsOf(page), expected);
}

}  // namespace
