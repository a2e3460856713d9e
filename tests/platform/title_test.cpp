/*
 * Checks the window title, from the finished text down to the fleet counts that feed it. The first
 * tests give WindowTitle its inputs directly and compare whole strings, so the order of the parts
 * and the separators between them are fixed here. CountFleets is then tried on a craft table
 * filled by hand. Last, TitleKeeper joins the two, deciding when to count again and reporting
 * whether the text has changed.
 */
#include "platform/session/title.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowTitle, TheBattleAtAGlance) {
  const FleetCounts opening{40, 51};
  const struct {
    std::optional<FleetCounts> Counts;
    bool Paused;
    bool Hint;
    const char* Title;
  } cases[] = {
      {std::nullopt, false, true, "Kestrom \u2014 F1 help"},
      {std::nullopt, false, false, "Kestrom"},
      {opening, false, true, "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 F1 help"},
      {opening, false, false, "Kestrom \u2014 your fleet 40 \u00b7 enemy 51"},
      {opening, true, false, "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 paused"},
      {opening, true, true,
       "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 paused \u00b7 F1 help"},
      {FleetCounts{0, 300}, false, false, "Kestrom \u2014 your fleet 0 \u00b7 enemy 300"},
  };
  // A dash opens a new group and a middle dot parts the items within one, so the help hint follows
  // a dash when it stands alone but a dot after "paused".
  for (const auto& c : cases)
    EXPECT_EQ(WindowTitle(c.Counts, c.Paused, c.Hint), c.Title);
}

TEST(WindowTitle, AReplayShowsItsFrameAndTimeAndThePcItsSpeed) {
  // The time is the frame number over a rate slightly above 36.4 a second, cut down to whole
  // seconds: 3021 frames are just under 83 s and read 1:22, and 26208 read 11:59 where exactly
  // 36.4 would give 12:00.
  struct Case {
    std::optional<uint32_t> frame;
    bool seeking;
    bool atEnd;
    // A power of two: 3 reads ×8 and -2 reads ×¼, while 0 is the normal pace, which the title
    // leaves out.
    int speed;
    bool paused;
    const char* title;
  } cases[] = {
      {3021, false, false, 0, false,
       "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 replay 1:22 \u00b7 frame 3021"},
      {3021, false, false, 3, true,
       "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 replay 1:22 \u00b7 frame 3021 "
       "\u2014 \u00d78 \u00b7 paused"},
      {26208, false, true, 0, true,
       "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 replay 11:59 \u00b7 frame 26208 "
       "\u00b7 end \u2014 paused"},
      {70000, true, false, -2, false,
       "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 seeking 32:02 \u00b7 frame 70000 "
       "\u2014 \u00d7\u00bc"},
      {std::nullopt, false, false, -1, false,
       "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 \u00d7\u00bd"},
  };
  for (const Case& c : cases) {
    TitleState s;
    s.Counts = FleetCounts{40, 51};
    s.ReplayFrame = c.frame;
    s.Seeking = c.seeking;
    s.AtEnd = c.atEnd;
    s.Speed = PcSpeed{c.speed};
    s.Paused = c.paused;
    EXPECT_EQ(WindowTitle(s), c.title);
  }
}

TEST(WindowTitle, SaysWhenTheSoundIsOff) {
  TitleState s;
  s.Counts = FleetCounts{40, 51};
  s.SoundOff = true;
  EXPECT_EQ(WindowTitle(s), "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 sound off");
  s.Paused = true;
  s.HelpHint = true;
  EXPECT_EQ(WindowTitle(s),
            "Kestrom \u2014 your fleet 40 \u00b7 enemy 51 \u2014 paused \u00b7 sound off \u00b7 "
            "F1 help");
}

TEST(WindowTitle, CountsTheLivingShipsOfEachSideButNoProjectiles) {
  CraftTable t;
  auto add = [&](uint8_t side, int16_t kind, bool dead) {
    // The count is raised before it is used as the index, so the first craft lands in entry 1.
    Craft& c = t[++t.CraftCount];
    c.Side = side;
    c.Kind = kind;
    c.Dead = dead;
  };
  EXPECT_EQ(CountFleets(t), (FleetCounts{0, 0}));
  add(1, 14, false);
  add(1, 2, false);
  add(2, 9, false);
  add(10, -1, false);  // a projectile fired by side 1
  add(20, -3, false);  // and one by side 2
  add(2, 13, true);    // destroyed, gone with the next world update
  add(1, 7, false);
  EXPECT_EQ(CountFleets(t), (FleetCounts{3, 1}));
  // Entries past the count are not in the table.
  t[t.CraftCount + 1].Side = 2;
  t[t.CraftCount + 1].Kind = 5;
  EXPECT_EQ(CountFleets(t), (FleetCounts{3, 1}));
}

TEST(WindowTitle, TheKeeperCountsAtMostOnceASecondAndTellsWhenTheTextChanges) {
  CraftTable t;
  t.CraftCount = 2;
  t[1].Side = 1;
  t[1].Kind = 14;
  t[2].Side = 2;
  t[2].Kind = 9;
  TitleKeeper title;
  EXPECT_TRUE(title.Update(nullptr, 0, false, true));  // before the battle
  EXPECT_EQ(title.Text(), "Kestrom \u2014 F1 help");
  // The first table is counted at once and starts the second from 5 ns: 999999999 is 6 ns short of
  // it, and 1000000005 is exactly one second on.
  EXPECT_TRUE(title.Update(&t, 5, false, true));
  EXPECT_EQ(title.Text(), "Kestrom \u2014 your fleet 1 \u00b7 enemy 1 \u2014 F1 help");
  t[2].Dead = true;
  EXPECT_FALSE(title.Update(&t, 999999999, false, true));  // not a second yet
  EXPECT_TRUE(title.Update(&t, 1000000005, false, true));
  EXPECT_EQ(title.Text(), "Kestrom \u2014 your fleet 1 \u00b7 enemy 0 \u2014 F1 help");
  // Pausing changes it at once, without a count.
  EXPECT_TRUE(title.Update(nullptr, 1000000006, true, false));
  // With no table passed, the last counts, 1 and 0, stay in the text.
  EXPECT_EQ(title.Text(), "Kestrom \u2014 your fleet 1 \u00b7 enemy 0 \u2014 paused");
  EXPECT_FALSE(title.Update(nullptr, 1000000007, true, false));
}

}  // namespace
