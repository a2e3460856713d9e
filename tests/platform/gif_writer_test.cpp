#include "platform/files/gif_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "support/fixture.h"
#include "support/gif_reader.h"

namespace {

namespace fs = std::filesystem;

// A palette whose every colour differs from its neighbours': colour i is
// (i + shift, 3i, 7i) with each component taken mod 64.
ColourTable Palette(int shift) {
  ColourTable t{};
  for (int i = 0; i < 256; ++i) {
    t[static_cast<size_t>(i) * 3] = static_cast<uint8_t>((i + shift) % 64);
    t[static_cast<size_t>(i) * 3 + 1] = static_cast<uint8_t>(i * 3 % 64);
    t[static_cast<size_t>(i) * 3 + 2] = static_cast<uint8_t>(i * 7 % 64);
  }
  return t;
}

// Every index from 0 to 255, over and over.
Page Ramp(int start) {
  Page p{};
  for (size_t i = 0; i < p.size(); ++i)
    p[i] = static_cast<uint8_t>(static_cast<int>(i) + start);
  return p;
}

TEST(GifDelay, KeepsTheGamesClockAtAnyStep) {
  // A frame lasts 65,536 / 2,386,364 s: the delays of n frames add up to
  // n frames' time in hundredths, rounded, however far into the animation.
  struct Case {
    uint32_t step;
    uint32_t from;  // first picture
    uint32_t count;
  };
  const Case cases[] = {
      {1, 0, 1000}, {3, 0, 400}, {4, 10, 300}, {1, 4000000000u, 500}, {250, 0, 20}};
  for (const Case& c : cases) {
    const auto hundredths = [&](uint64_t picture) {
      const long double frames = static_cast<long double>(picture) * c.step;
      return static_cast<uint64_t>(frames * 6553600.0L / 2386364.0L + 0.5L);
    };
    uint64_t sum = 0;
    for (uint32_t i = 0; i < c.count; ++i) {
      const uint16_t d = GifDelay(c.from + i, c.step);
      if (c.step == 1) {
        EXPECT_TRUE(d == 2 || d == 3) << "picture " << c.from + i << ": " << d;
      }
      sum += d;
    }
    EXPECT_EQ(sum, hundredths(uint64_t{c.from} + c.count) - hundredths(c.from))
        << "step " << c.step << " from " << c.from;
  }
  // Ten seconds of the game (364 frames) is ten seconds of the animation.
  uint32_t tenSeconds = 0;
  for (uint32_t i = 0; i < 364; ++i)
    tenSeconds += GifDelay(i, 1);
  EXPECT_EQ(tenSeconds, 1000u);
}

TEST(GifWriter, EveryPictureShowsTheScreenInItsColours) {
  // Frames that change a little, not at all, everywhere, and their colours
  // back and forth: the file played as a viewer plays it shows each screen
  // exactly, in the colours it was added with.
  const ColourTable a = Palette(0);
  const ColourTable b = Palette(5);
  std::vector<std::pair<Page, ColourTable>> frames;
  Page p = Ramp(0);
  frames.push_back({p, a});
  p[321] = 7;  // one pixel
  frames.push_back({p, a});
  frames.push_back({p, a});  // nothing
  for (size_t i = 5000; i < 5256; ++i)
    p[i] = static_cast<uint8_t>(i + 1);  // a row of every index: no index is free for transparency
  p[63999] = 1;
  frames.push_back({p, a});
  frames.push_back({p, b});  // new colours, same pixels
  p[100] = 200;
  frames.push_back({p, b});
  frames.push_back({Ramp(9), a});  // back to the first colours, all new pixels

  const fs::path path = fixture::TempDir("gif-writer") / "a.gif";
  GifWriter w;
  ASSERT_TRUE(w.Open(path.string(), 1));
  for (const auto& [page, colours] : frames)
    ASSERT_TRUE(w.Add(page, colours));
  EXPECT_EQ(w.Pictures(), frames.size());
  ASSERT_TRUE(w.Close());

  const gif::Animation anim = gif::Read(path);
  EXPECT_TRUE(anim.Loops);
  ASSERT_EQ(anim.Pictures.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    const gif::Shown& s = anim.Pictures[i];
    EXPECT_TRUE(s.Pixels == frames[i].first) << "picture " << i;
    EXPECT_EQ(s.Palette, gif::Widened(frames[i].second)) << "picture " << i;
    EXPECT_EQ(s.OwnTable, frames[i].second != a) << "picture " << i;
    EXPECT_EQ(s.Delay, GifDelay(static_cast<uint32_t>(i), 1)) << "picture " << i;
  }
  // The file is the player's like any other: readable by others under the usual umask.
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(
      st.st_mode & 0666, 0666 & ~[] {
        const mode_t m = umask(0);
        umask(m);
        return m;
      }());
}

TEST(GifWriter, KeepsAnExistingFileWhenAskedTo) {
  const fs::path dir = fixture::TempDir("gif-writer-keep");
  fixture::WriteText(dir / "taken.gif", "mine");
  GifWriter w;
  errno = 0;
  EXPECT_FALSE(w.Open((dir / "taken.gif").string(), 1, false));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(fixture::ReadText(dir / "taken.gif"), "mine");
  // Replacing it is the default, once the GIF is whole: one that got no
  // picture leaves the file there as it was, and no file where there was none.
  ASSERT_TRUE(w.Open((dir / "taken.gif").string(), 1));
  EXPECT_FALSE(w.Close());
  EXPECT_EQ(fixture::ReadText(dir / "taken.gif"), "mine");
  ASSERT_TRUE(w.Open((dir / "new.gif").string(), 1));
  EXPECT_FALSE(w.Close());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_FALSE(w.Open((dir / "no-such-dir" / "x.gif").string(), 1));
}

}  // namespace
