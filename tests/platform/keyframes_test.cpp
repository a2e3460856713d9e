// The keyframes' store: one every five seconds, within its memory budget,
// thinned further back while the last minute stays dense, frame 0 always
// kept; and pages shared between keyframes that hold the same picture.
#include "platform/replay/keyframes.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<Keyframe> At(uint32_t frame, std::shared_ptr<const Page> page = nullptr) {
  auto k = std::make_unique<Keyframe>();
  k->Frame = frame;
  k->Game.Pages[1] = std::move(page);
  return k;
}

// Keyframes taken as a long game runs: at every frame the store asks for one.
void RunTo(Keyframes& store, uint32_t last) {
  for (uint32_t f = 0; f <= last; ++f)
    if (store.Due(f)) store.Add(At(f));
}

TEST(Keyframes, OneEveryFiveSecondsAndTheNearestAtOrBeforeAFrame) {
  Keyframes store;
  RunTo(store, 1000);
  EXPECT_EQ(store.Frames(), (std::vector<uint32_t>{0, 182, 364, 546, 728, 910}));
  EXPECT_FALSE(store.Due(910)) << "held already";
  EXPECT_FALSE(store.Due(911));
  struct Case {
    uint32_t frame;
    uint32_t nearest;
  } cases[] = {{0, 0}, {1, 0}, {181, 0}, {182, 182}, {545, 364}, {100000, 910}};
  for (const Case& c : cases) {
    ASSERT_NE(store.AtOrBefore(c.frame), nullptr) << c.frame;
    EXPECT_EQ(store.AtOrBefore(c.frame)->Frame, c.nearest) << c.frame;
  }
  store.DropAfter(400);
  EXPECT_EQ(store.Frames(), (std::vector<uint32_t>{0, 182, 364}));
  EXPECT_TRUE(store.Due(546)) << "taken again on the new branch";
  Keyframes none;
  EXPECT_EQ(none.AtOrBefore(5), nullptr);
}

TEST(Keyframes, ALongGameStaysWithinTheBudgetDenseNearThePresentSparserBack) {
  const size_t budget = 40 * sizeof(Keyframe);
  Keyframes store(budget);
  const uint32_t last = 131040;  // an hour
  RunTo(store, last);
  EXPECT_LE(store.Bytes(), budget);
  const std::vector<uint32_t> frames = store.Frames();
  EXPECT_EQ(frames.front(), 0u);
  EXPECT_GT(store.Spacing(), Keyframes::Every);
  for (uint32_t f = 0; f <= last; f += Keyframes::Every) {
    const bool held = std::find(frames.begin(), frames.end(), f) != frames.end();
    if (f + Keyframes::RecentFrames >= last) {
      EXPECT_TRUE(held) << "the last minute: " << f;
    } else if (f % store.Spacing() == 0) {
      EXPECT_TRUE(held) << "on the spacing: " << f;
    } else {
      EXPECT_FALSE(held) << "thinned: " << f;
    }
  }
  // Nowhere further from the last keyframe before it than the spacing.
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_LE(frames[i] - frames[i - 1], store.Spacing()) << frames[i];
}

TEST(Keyframes, APageHeldByManyKeyframesCountsOnce) {
  Keyframes store;
  auto page = std::make_shared<const Page>();
  store.Add(At(0, page));
  store.Add(At(182, page));
  store.Add(At(364, std::make_shared<const Page>()));
  EXPECT_EQ(store.Bytes(), 3 * sizeof(Keyframe) + 2 * sizeof(Page));
}

}  // namespace
