// The replay's timeline: the pointer near the bottom of the picture brings
// it up over the presented picture (never into the game's screen), a click
// on it seeks to the frame under the pointer, a drag follows the pointer,
// and it hides a few seconds after the pointer has left; the columns and
// frames of the strip map onto each other.
#include "platform/session/timeline.h"

#include <gtest/gtest.h>

#include "platform/session/host_session.h"
#include "support/fake_view.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

TEST(Timeline, ColumnsAndFramesMapOntoEachOtherOverTheWholeRecording) {
  for (const uint32_t last : {2u, 300u, 1500u, 131040u}) {
    EXPECT_EQ(TimelineFrameAt(TimelineLeft, last), 1u) << last;
    EXPECT_EQ(TimelineFrameAt(TimelineRight, last), last) << last;
    EXPECT_EQ(TimelineFrameAt(-50, last), 1u) << "held within the bar";
    EXPECT_EQ(TimelineFrameAt(PictureWidth + 50, last), last);
    uint32_t before = 0;
    for (int x = TimelineLeft; x <= TimelineRight; ++x) {
      const uint32_t f = TimelineFrameAt(x, last);
      EXPECT_GE(f, before) << "in order, column " << x;
      if (last > 1000) {
        EXPECT_EQ(TimelineColumn(f, last), x) << "column " << x;
      }
      before = f;
    }
  }
}

TEST(Timeline, ThePointerNearTheBottomBringsItUpAndAClickOrADragSeeks) {
  SessionSetup setup;
  setup.Replay.emplace();
  std::string error;
  const std::string text =
      fixture::ReadText(fs::path(KESTROM_TEST_DIR) / ".." / "docs" / "battle.txt") +
      "1500 mouse 100 100\n";
  ASSERT_TRUE(ParseScript(text, *setup.Replay, error)) << error;
  setup.Seed = setup.Replay->Seed;
  setup.CaptureAtFirstFocus = false;
  fake::Host host("timeline", setup);
  ASSERT_TRUE(host.RunTo(100));
  host.Key(HostKey::F9);  // paused
  EXPECT_FALSE(host.Session->TimelineUp());

  host.Session->PointerAt(2 * 160, 100);  // the middle of the picture: nothing
  EXPECT_FALSE(host.Session->TimelineUp());
  host.Session->PointerAt(2 * 160, PictureHeight - 5);
  EXPECT_TRUE(host.Session->TimelineUp());
  EXPECT_TRUE(host.Shown.Overlaid) << "drawn over the picture";
  EXPECT_TRUE(host.Shown.Screen == host.Session->Machine().DisplayMemory())
      << "the game's screen holds no timeline";

  const uint32_t at = TimelineFrameAt(160, 1500);
  host.Session->ButtonDown(1);
  host.Land();
  EXPECT_EQ(host.Session->ShownFrame(), at) << "a click seeks";
  host.Session->PointerAt(2 * 80, PictureHeight - 5);  // dragged to the left
  host.Land();
  EXPECT_EQ(host.Session->ShownFrame(), TimelineFrameAt(80, 1500)) << "a drag seeks";
  host.Session->ButtonUp(1);
  host.Session->PointerAt(2 * 200, PictureHeight - 5);
  host.Land();
  EXPECT_EQ(host.Session->ShownFrame(), TimelineFrameAt(80, 1500)) << "moved, not dragged";
  EXPECT_TRUE(host.Session->Frozen()) << "seeking keeps the pause";

  host.Session->PointerAt(2 * 160, 50);  // away
  host.Wait(TimelineShownNs + 1000000);
  EXPECT_FALSE(host.Session->TimelineUp()) << "hidden a few seconds after";
  EXPECT_TRUE(host.Shown.Overlaid) << "the pause banner alone";
  host.Key(HostKey::Pause);
  host.Wait(1000000000);
  EXPECT_FALSE(host.Shown.Overlaid);
}

// A recording's notes of the fleets are the timeline's from the first
// moment; the frames watched add their own counts.
TEST(Timeline, TheFleetsOfARecordingsNotesAreKnownFromTheStart) {
  SessionSetup setup;
  setup.Replay.emplace();
  std::string error;
  ASSERT_TRUE(ParseScript("seed 4\n# fleets 182 3 4\n# fleets 364 2 5\n400 key s\n# frames 400\n",
                          *setup.Replay, error))
      << error;
  setup.Seed = 4;
  fake::Host host("timeline-notes", setup);
  const std::map<uint32_t, FleetCounts> notes = {{182, {3, 4}}, {364, {2, 5}}};
  EXPECT_EQ(host.Session->FleetsKnown(), notes);
  ASSERT_TRUE(host.RunTo(200));
  EXPECT_FALSE(host.Session->FleetsKnown().at(182) == notes.at(182))
      << "the frame watched counts its own ships";
  EXPECT_TRUE(host.Session->FleetsKnown().at(364) == notes.at(364)) << "not watched yet";
}

}  // namespace
