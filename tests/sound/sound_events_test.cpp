// The frame's sounds as the game's state shows them, and where each is heard.
#include "platform/sound/sound_events.h"

#include <gtest/gtest.h>

#include "battle/weapons.h"
#include "platform/sound/sound_track.h"

namespace {

// One row of the table below; side is not looked at when heard is false.
struct Place {
  const char* what;
  int32_t x, y;
  bool heard;
  int side;  // -1 left louder, 1 right louder, 0 alike
};

TEST(Placed, PanAndDistanceFollowThePlaceInTheView) {
  const View view{1000, 500};
  // The view begins at x 1000 and its last column is 1279, so the middle lies at 1139.5 and the
  // centre row is half a pixel to the right of it. The last row has distances whose squares need
  // 64 bits.
  const Place table[] = {
      {"left edge", 1000, 600, true, -1},
      {"right edge", 1279, 600, true, 1},
      {"centre", 1140, 600, true, 0},
      {"just off the left", 950, 600, true, -1},
      {"far above", 1140, 500 - HearingRange - 10, false, 0},
      {"far to the right", 1280 + HearingRange, 600, false, 0},
      {"very far", -2000000000, 2000000000, false, 0},
  };
  for (const Place& p : table) {
    const SoundEvent e = Placed(SoundKind::SmallExplosion, p.x, p.y, view);
    // Being out of hearing shows as both gains at zero.
    EXPECT_EQ(e.GainLeft + e.GainRight > 0, p.heard) << p.what;
    if (!p.heard) continue;
    if (p.side < 0) {
      EXPECT_GT(e.GainLeft, 2 * e.GainRight) << p.what;
    } else if (p.side > 0) {
      EXPECT_GT(e.GainRight, 2 * e.GainLeft) << p.what;
    } else {
      // Near the middle the gains need not be equal, merely close.
      EXPECT_LE(std::abs(e.GainLeft - e.GainRight), 200) << p.what;
    }
  }
}

TEST(Placed, QuieterWithDistanceFromTheView) {
  const View view{0, 0};
  // Compares the sum of the squared gains, so that moving sound from one side to the other is not
  // taken for a change in loudness. Two gains of 32767 give 2,147,352,578, which still fits 32
  // bits.
  auto loud = [&](int32_t x) {
    const SoundEvent e = Placed(SoundKind::Hit, x, 100, view);
    return e.GainLeft * e.GainLeft + e.GainRight * e.GainRight;
  };
  // The centre, the edge, off-screen, farther, almost out of hearing.
  EXPECT_GT(loud(140), loud(279));
  EXPECT_GT(loud(279), loud(300));
  EXPECT_GT(loud(300), loud(450));
  // One pixel short of HearingRange past the right edge: the faintest place tried, and it must
  // still be heard.
  EXPECT_GT(loud(450), loud(279 + HearingRange - 1));
  EXPECT_GT(loud(279 + HearingRange - 1), 0);
}

// A world with two ships in the view, for the finder.
struct FinderTest : ::testing::Test {
  World w;
  View view{0, 0};
  SoundEvents found;

  // Slots start at 1, so the count is raised first and then serves as the index of the new craft,
  // which is also what the caller gets back.
  int Ship(uint8_t side, double x, double y) {
    CraftTable& t = w.crafts;
    t.CraftCount = static_cast<uint16_t>(t.CraftCount + 1);
    Craft& c = t[t.CraftCount];
    c.Side = side;
    c.X = x;
    c.Y = y;
    return t.CraftCount;
  }
  // A shot is a craft too: it takes a slot through Ship, and its type is read from Weapons[1].
  // life is the time it has left.
  int Shot(uint8_t type, double x, double y, uint16_t life) {
    const int i = Ship(ProjectileSide(2), x, y);
    Craft& c = w.crafts[i];
    c.Mode = ModeProjectile;
    c.Weapons[1].Type = type;
    c.LifeTime = life;
    return i;
  }
  // found is reused between calls, so just the first Count entries belong to the latest one.
  std::vector<SoundKind> Kinds() {
    FindSoundEvents(w, view, found);
    std::vector<SoundKind> k;
    for (int i = 0; i < found.Count; ++i)
      k.push_back(found.Events[static_cast<size_t>(i)].Kind);
    return k;
  }
};

TEST_F(FinderTest, AQuietBattleMakesNoSound) {
  Ship(1, 50, 50);
  Ship(2, 200, 50);
  Shot(Bolt, 100, 50, ProjectileTable[Bolt].LifeTime - 1);  // in flight
  EXPECT_TRUE(Kinds().empty());
}

TEST_F(FinderTest, NewShotsAreLaunchesOfTheirType) {
  // A full LifeTime marks a shot as fired in this frame; one less, as in the test above, is
  // already in flight.
  Shot(Beam, 10, 10, ProjectileTable[Beam].LifeTime);
  Shot(Bolt, 10, 10, ProjectileTable[Bolt].LifeTime);
  Shot(Missile, 10, 10, ProjectileTable[Missile].LifeTime);
  Shot(Torpedo, 10, 10, ProjectileTable[Torpedo].LifeTime);
  EXPECT_EQ(Kinds(),
            (std::vector<SoundKind>{SoundKind::BeamFired, SoundKind::BoltShot,
                                    SoundKind::MissileLaunched, SoundKind::TorpedoLaunched}));
}

TEST_F(FinderTest, AShotDeadBeforeItsTimeStruckAndOneThatRanOutDidNot) {
  w.crafts[Shot(Bolt, 10, 10, 12)].Dead = true;
  w.crafts[Shot(Missile, 10, 10, 1)].Dead = true;  // its life ran out
  w.crafts[Shot(Beam, 10, 10, 2)].Dead = true;     // a beam burns, it does not strike
  EXPECT_EQ(Kinds(), std::vector<SoundKind>{SoundKind::Hit});
}

TEST_F(FinderTest, ALostShipSaysItsSideAndItsExplosionComesNew) {
  w.crafts[Ship(1, 10, 10)].Dead = true;
  w.crafts[Ship(2, 10, 10)].Dead = true;
  AddExplosion(w.explosions, 10, 10, 2);
  AddExplosion(w.explosions, 10, 10, 1);
  // The world ages its explosions once in the frame that makes them.
  for (int i = 1; i <= w.explosions.ExplosionCount; ++i)
    --w.explosions.Explosions[static_cast<size_t>(i)].FramesLeft;
  // Losses come first, in slot order, then explosions in the order they were added. Side 1 is
  // ours, and size 2 is the large explosion.
  EXPECT_EQ(Kinds(),
            (std::vector<SoundKind>{SoundKind::OursLost, SoundKind::EnemyLost,
                                    SoundKind::LargeExplosion, SoundKind::SmallExplosion}));
  // A frame later they are old.
  for (int i = 1; i <= w.explosions.ExplosionCount; ++i)
    --w.explosions.Explosions[static_cast<size_t>(i)].FramesLeft;
  // Takes the dead ships out, which would otherwise be reported again, so the empty result speaks
  // for the explosions alone.
  w.crafts.CraftCount = 0;
  EXPECT_TRUE(Kinds().empty());
}

TEST_F(FinderTest, FarOutsideTheViewNothingIsFound) {
  w.crafts[Ship(2, 5000, 5000)].Dead = true;
  AddExplosion(w.explosions, -5000, 10, 2);
  // Brings the explosion to the age at which it counts as new, so distance is the one reason left
  // for silence.
  --w.explosions.Explosions[1].FramesLeft;
  EXPECT_TRUE(Kinds().empty());
}

TEST(SamplesAt, CountsFromThePcTimeWithoutDrift) {
  EXPECT_EQ(SamplesAt(0), 0u);
  EXPECT_EQ(SamplesAt(1000000000), 48000u);
  // 20833 * 48000 is 999,984,000, just under one second's worth of nanoseconds, and 20834 * 48000
  // is 1,000,032,000, just over.
  EXPECT_EQ(SamplesAt(20833), 0u);  // a sample is 20,833.3 ns
  EXPECT_EQ(SamplesAt(20834), 1u);
  // An hour, and the largest time there is, exactly.
  EXPECT_EQ(SamplesAt(3600ull * 1000000000), 3600ull * 48000);
  // Whole seconds and the remainder are scaled apart, because the largest time multiplied by 48000
  // would overflow 64 bits.
  EXPECT_EQ(SamplesAt(UINT64_MAX),
            UINT64_MAX / 1000000000 * 48000 + UINT64_MAX % 1000000000 * 48000 / 1000000000);
}

}  // namespace
