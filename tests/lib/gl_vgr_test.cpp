/*
 * Checks the pixel, page and video mode routines on the headless backend. PutPixel is tried at the
 * edges of several clip windows; pages are allocated, cleared, copied and freed; and a copy to the
 * screen page must reach display memory and be presented.
 */
#include "lib/gl_vgr.h"

#include <gtest/gtest.h>

#include "draw/view.h"
#include "platform/headless/headless.h"
#include "support/fixture.h"

namespace {

TEST(PutPixel, WritesOnlyInsideTheClipWindow) {
  struct Case {
    Clip clip;
    uint16_t x, y;
    bool writes;
  };
  const Clip initial{};
  const Clip play{0, 0, BattleViewRight, ScreenHeight - 1};
  const Clip inner{10, 20, 30, 40};
  // Each window includes its edges: play ends at column 279, so 280 is dropped. Coordinates are
  // unsigned 16-bit values, so -1 would arrive as 65535 and fall beyond the right or bottom edge.
  const Case cases[] = {
      {initial, 0, 0, true},    {initial, 319, 199, true},   {initial, 320, 0, false},
      {initial, 0, 200, false}, {initial, 65535, 10, false}, {initial, 10, 65535, false},
      {play, 279, 10, true},    {play, 280, 10, false},      {inner, 10, 20, true},
      {inner, 30, 40, true},    {inner, 9, 20, false},       {inner, 10, 19, false},
      {inner, 31, 40, false},   {inner, 30, 41, false},
  };
  for (const Case& c : cases) {
    Page page{};
    PutPixel(c.clip, c.x, c.y, 77, page);
    std::vector<fixture::PixelAt> expected;
    if (c.writes) expected.push_back({c.x, c.y, 77});
    EXPECT_EQ(fixture::PixelsOf(page), expected) << c.x << ", " << c.y;
  }
}

TEST(PutPixel, TheInitialWindowIsTheWholeScreen) {
  const Clip c{};
  EXPECT_EQ(c.ClipLeft, 0);
  EXPECT_EQ(c.ClipTop, 0);
  EXPECT_EQ(c.ClipRight, ScreenWidth - 1);
  EXPECT_EQ(c.ClipBottom, 199);
}

// Pages are numbered from 1 to MaxPages, and an entry that holds no page is null.
TEST(Pages, AllocatedPagesAreClearedAndTheRestStayEmpty) {
  Vga v;
  AllocPages(v, 2);
  for (int i = 1; i <= 2; ++i) {
    ASSERT_NE(v.Pages[i], nullptr);
    EXPECT_TRUE(fixture::PixelsOf(*v.Pages[i]).empty()) << "page " << i;
  }
  for (int i = 3; i <= MaxPages; ++i)
    EXPECT_EQ(v.Pages[i], nullptr);
  FreePages(v, 5);  // entries that were never allocated are skipped
  for (int i = 1; i <= MaxPages; ++i)
    EXPECT_EQ(v.Pages[i], nullptr);
}

TEST(Pages, ClearPageFillsEveryByteWhateverTheClipWindow) {
  Page page{};
  ClearPage(page, 9);
  EXPECT_EQ(page, fixture::FilledPage(9));
}

TEST(Pages, CopyPageCopiesAndTheCopyIsIndependent) {
  HeadlessBackend backend(true);
  PC pc(backend);
  Page a = fixture::FilledPage(4);
  a[12345] = 200;
  Page b{};
  CopyPage(pc, a, b);
  EXPECT_EQ(b, a);
  // Changing the source after the copy would show up in b if the two shared their bytes.
  a[12345] = 1;
  a[0] = 2;
  EXPECT_EQ(b[12345], 200);
  EXPECT_EQ(b[0], 4);

  // The counter is attached after the first copy, so the one presentation it sees comes from the
  // copy to the screen.
  int presented = 0;
  backend.OnPresent = [&](uint32_t) { ++presented; };
  CopyPage(pc, b, ScreenPage(pc));
  EXPECT_EQ(pc.DisplayMemory(), b);
  EXPECT_EQ(presented, 1);
}

TEST(VideoMode, GraphicsModeClearsTheScreenAndTextModeReturns) {
  HeadlessBackend backend(true);
  PC pc(backend);
  // Display memory is filled first, so that a mode change that left it alone would fail the
  // comparison with an empty page.
  pc.DisplayMemory().fill(5);
  SetGraphicsMode(pc);
  EXPECT_EQ(pc.VideoMode(), VideoModeGraphics);
  EXPECT_EQ(pc.DisplayMemory(), Page{});
  SetTextMode(pc);
  EXPECT_EQ(pc.VideoMode(), VideoModeText);
}

}  // namespace
