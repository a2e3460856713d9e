// The start card of a page: the PC stands still under it (no frame, no
// tick, no key) until the first click, which reaches the game only as the
// cursor's place; from there the battle's opening view stays where it is
// until the player moves it. A replay starts at once.
#include "platform/session/start_card.h"

#include <gtest/gtest.h>

#include "platform/replay/replay.h"
#include "platform/session/host_session.h"
#include "support/fake_view.h"

namespace {

constexpr uint64_t kSecond = 1000000000;

SessionSetup Carded() {
  SessionSetup setup;
  setup.Seed = 12345;
  setup.StartAtClick = true;
  return setup;
}

TEST(StartCard, NothingRunsUnderTheCardAndTheClickPlacesTheCursor) {
  fake::Host host("start-card", Carded());
  host.Wait(5 * kSecond);
  EXPECT_TRUE(host.Session->AwaitingStart());
  EXPECT_EQ(host.Frame(), 0u);
  EXPECT_EQ(host.Session->ShownFrame(), 0u);
  EXPECT_TRUE(host.Shown.Open);
  EXPECT_TRUE(host.Shown.Overlaid) << "the card";
  EXPECT_FALSE(host.Session->WakeAt()) << "the host sleeps until an event";
  host.Key(HostKey::KeyG, U'g');
  host.Key(HostKey::F6);
  host.Session->PointerAt(400, 60);  // moves over the card: nothing yet
  host.Wait(kSecond);
  EXPECT_EQ(host.Frame(), 0u);
  EXPECT_EQ(host.Session->Machine().Keyboard().Count(), 0) << "no key waits for the game";

  host.Session->FocusGained();
  host.Session->FocusLost();  // paused meanwhile: the click starts all the same
  EXPECT_TRUE(host.Session->Pause().Paused);
  host.Session->PointerAt(300, 90);
  host.Session->ButtonDown(1);
  host.Session->ButtonUp(1);
  EXPECT_FALSE(host.Session->AwaitingStart());
  EXPECT_FALSE(host.Session->Frozen());
  ASSERT_TRUE(host.RunTo(2));
  PC& pc = host.Session->Machine();
  EXPECT_EQ(pc.Mouse().X, 300);
  EXPECT_EQ(pc.Mouse().Y, 90);
  EXPECT_EQ(pc.Mouse().Buttons, 0) << "the click started the game and did nothing else";
  const View opening = host.Session->CurrentGame().view;
  ASSERT_TRUE(host.RunTo(140));
  EXPECT_EQ(host.Session->CurrentGame().view.ViewX, opening.ViewX) << "nothing slid away";
  EXPECT_EQ(host.Session->CurrentGame().view.ViewY, opening.ViewY);
  EXPECT_EQ(host.Session->Message(), FleetHintText) << "the hint, from the first frame";
}

TEST(StartCard, AReplayStartsAtOnce) {
  SessionSetup setup = Carded();
  Script script;
  std::string error;
  ASSERT_TRUE(ParseScript("seed 5\n10 key s\n300 key f\n", script, error)) << error;
  setup.Replay = script;
  fake::Host host("start-card-replay", setup);
  EXPECT_FALSE(host.Session->AwaitingStart());
  ASSERT_TRUE(host.RunTo(20));
}

}  // namespace
