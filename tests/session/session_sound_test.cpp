// The session's sound with a fake backend: the samples of each frame reach
// the view, the same as the runner's --wav of the same battle; a pause
// silences at once and plays nothing, a seek plays nothing, F5 and the
// setup's switch turn it off (the title says so), the speed changes how the
// samples are played.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/replay/replay.h"
#include "platform/session/host_session.h"
#include "support/fake_view.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// The tests that play a battle each build a fake host around a replay, run it to a frame or for a
// stretch of time, and read what its view has gathered: every sample handed over so far and a
// count of silences. Since the samples only pile up, a test notes their number before a step and
// compares it afterwards to tell whether anything was played. The last test needs no host and
// gives pairs straight to FollowSpeed.
constexpr uint64_t kSecond = 1000000000;

// The build comparison's battle: shots and explosions from its first seconds.
std::string Battle() {
  return fixture::ReadText(fs::path(KESTROM_TEST_DIR) / "crossbuild" / "battle.txt");
}

// The seed comes out of the parsed script, so the session starts from the same one as any other
// run of that text.
SessionSetup Replaying(const std::string& text) {
  SessionSetup setup;
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript(text, s, error)) << error;
  setup.Replay = s;
  setup.Seed = s.Seed;
  return setup;
}

// An empty range counts as silent, and a start past the end is cut back to the end. A check that
// the sound is not silent therefore also fails when no samples came at all.
bool Silent(const std::vector<int16_t>& s, size_t from = 0) {
  return std::all_of(s.begin() + static_cast<long>(std::min(from, s.size())), s.end(),
                     [](int16_t v) { return v == 0; });
}

// The pairs of a WAV that kestrom-headless wrote.
std::vector<int16_t> WavSamples(const fs::path& p) {
  const std::vector<uint8_t> b = fixture::ReadBytes(p);
  std::vector<int16_t> s;
  // Samples start after a 44-byte header, low byte first: FE FF makes 65534, which the cast turns
  // into -2. An odd last byte is dropped, and a file with no more than the header gives an empty
  // list.
  for (size_t i = 44; i + 1 < b.size(); i += 2)
    s.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)));
  return s;
}

TEST(SessionSound, AWindowAtItsOwnPaceHearsWhatTheRunnerWrites) {
  fake::Host host("session-sound", Replaying(Battle()));
  ASSERT_TRUE(host.RunTo(300));
  const fs::path script = host.Dir / "battle.txt";
  fixture::WriteText(script, Battle());
  const fixture::RunResult run =
      fixture::RunHeadless({"--data", host.Dir.string(), "--script", script.string(), "--frames",
                            "300", "--wav", (host.Dir / "run.wav").string()});
  ASSERT_EQ(run.Code, 0) << run.Err;
  const std::vector<int16_t> wav = WavSamples(host.Dir / "run.wav");
  // Without this an empty or mute WAV would match anything. The size check after it keeps
  // std::equal from reading past the host's samples, which may outnumber the runner's.
  ASSERT_FALSE(Silent(wav));
  ASSERT_GE(host.Shown.Sound.size(), wav.size());
  EXPECT_TRUE(std::equal(wav.begin(), wav.end(), host.Shown.Sound.begin()));
}

TEST(SessionSound, PauseSilencesAtOnceAndPlaysNothingUntilItEnds) {
  fake::Host host("session-sound-pause", Replaying(Battle()));
  ASSERT_TRUE(host.RunTo(150));
  ASSERT_FALSE(Silent(host.Shown.Sound));
  const int silences = host.Shown.Silences;
  host.Key(HostKey::F9);
  EXPECT_EQ(host.Shown.Silences, silences + 1);
  const size_t played = host.Shown.Sound.size();
  host.Wait(3 * kSecond);
  EXPECT_EQ(host.Shown.Sound.size(), played);
  host.Key(HostKey::F9);
  host.Wait(kSecond);
  EXPECT_GT(host.Shown.Sound.size(), played);
}

TEST(SessionSound, ASeekPlaysNothingWhileItRuns) {
  fake::Host host("session-sound-seek", Replaying(Battle()));
  ASSERT_TRUE(host.RunTo(20));
  const size_t played = host.Shown.Sound.size();
  const int silences = host.Shown.Silences;
  host.Session->SeekTo(1500);
  host.Land();
  EXPECT_EQ(host.Session->ShownFrame(), 1500u);
  EXPECT_EQ(host.Shown.Silences, silences + 1);
  // At most the frame that landed is heard, not the 1,480 before it.
  EXPECT_LE(host.Shown.Sound.size(), played + 2 * 48000 / 18);
  // Playing on after the landing must add samples that are not all zero; if nothing were added,
  // Silent would be true and this would fail.
  host.Wait(kSecond);
  EXPECT_FALSE(Silent(host.Shown.Sound, played));
}

TEST(SessionSound, F5AndTheSetupTurnTheSoundOffAndTheTitleSaysSo) {
  fake::Host host("session-sound-f5", Replaying(Battle()));
  ASSERT_TRUE(host.RunTo(100));
  EXPECT_EQ(host.Session->Title().find("sound off"), std::string::npos);
  const int silences = host.Shown.Silences;
  host.Key(HostKey::F5);
  EXPECT_FALSE(host.Session->SoundOn());
  EXPECT_EQ(host.Shown.Silences, silences + 1);
  EXPECT_NE(host.Session->Title().find("sound off"), std::string::npos) << host.Session->Title();
  const size_t played = host.Shown.Sound.size();
  host.Wait(2 * kSecond);
  EXPECT_EQ(host.Shown.Sound.size(), played);
  // Were the repeat to toggle, the sound would be on here and the next press would turn it off
  // again.
  host.Key(HostKey::F5, 0, true);  // held: no toggle
  EXPECT_FALSE(host.Session->SoundOn());
  host.Key(HostKey::F5);
  host.Wait(2 * kSecond);
  EXPECT_GT(host.Shown.Sound.size(), played);
  EXPECT_EQ(host.Session->Title().find("sound off"), std::string::npos);

  SessionSetup muted = Replaying(Battle());
  muted.Sound = false;
  fake::Host quiet("session-sound-muted", std::move(muted));
  ASSERT_TRUE(quiet.RunTo(200));
  EXPECT_TRUE(quiet.Shown.Sound.empty());
  EXPECT_NE(quiet.Session->Title().find("sound off"), std::string::npos);
}

TEST(SessionSound, TheVolumeScalesTheSamples) {
  SessionSetup half = Replaying(Battle());
  half.Volume = 50;
  fake::Host full("session-sound-full", Replaying(Battle()));
  fake::Host halved("session-sound-half", std::move(half));
  ASSERT_TRUE(full.RunTo(150));
  ASSERT_TRUE(halved.RunTo(150));
  ASSERT_EQ(full.Shown.Sound.size(), halved.Shown.Sound.size());
  ASSERT_FALSE(Silent(full.Shown.Sound));
  // The product is an int, so it can't overflow, and the division cuts toward zero: -3 at half
  // volume is -1.
  for (size_t i = 0; i < full.Shown.Sound.size(); ++i)
    ASSERT_EQ(halved.Shown.Sound[i], full.Shown.Sound[i] * 50 / 100) << i;
}

TEST(FollowSpeed, FasterKeepsEveryNthPairSlowerRepeatsEach) {
  const std::vector<int16_t> pairs = {1, -1, 2, -2, 3, -3, 4, -4, 5, -5};
  // At exponent 1 a pair is kept when its count in the run is even. From 1 the five pairs count 1
  // to 5, so 2 and 4 stay; at exponent 2 from 3 they count 3 to 7, and only 4, the second pair,
  // stays.
  struct Case {
    int exponent;
    uint64_t first;
    std::vector<int16_t> heard;
  } cases[] = {
      {0, 7, pairs},
      {1, 0, {1, -1, 3, -3, 5, -5}},
      {1, 1, {2, -2, 4, -4}},  // the pairs kept follow the run's count, not the frame's
      {2, 3, {2, -2}},
      {-1, 0, {1, -1, 1, -1, 2, -2, 2, -2, 3, -3, 3, -3, 4, -4, 4, -4, 5, -5, 5, -5}},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> out;
    FollowSpeed(pairs, c.first, PcSpeed{c.exponent}, out);
    EXPECT_EQ(out, c.heard) << c.exponent << " from " << c.first;
  }
  // Exponent -2 plays each pair four times: 10 samples become 40.
  std::vector<int16_t> quarter;
  FollowSpeed(pairs, 0, PcSpeed{-2}, quarter);
  EXPECT_EQ(quarter.size(), 4 * pairs.size());
}

}  // namespace
