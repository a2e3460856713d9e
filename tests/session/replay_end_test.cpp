// The seeking keys at the two ends of a recording: at its last frame every
// seek forward stays there, in replay mode, paused under the banner; the
// seeks back still work from there; F9 hands over. At its first frame the
// seeks back stay there and the seeks forward work.
#include <gtest/gtest.h>

#include "platform/replay/replay.h"
#include "platform/session/host_session.h"
#include "support/fake_view.h"

namespace {

Script Recording() {
  Script s;
  std::string error;
  EXPECT_TRUE(ParseScript("seed 5\n10 key s\n40 mouse 100 100\n2600 key f\n", s, error)) << error;
  return s;
}

SessionSetup Replaying() {
  SessionSetup setup;
  setup.Replay = Recording();
  setup.Seed = setup.Replay->Seed;
  return setup;
}

constexpr uint32_t kLast = 2600;

// The seeking keys by name, for the messages.
std::string NameOf(HostKey key) {
  switch (key) {
    case HostKey::ArrowLeft:
      return "Left";
    case HostKey::ArrowRight:
      return "Right";
    case HostKey::PageUp:
      return "Page Up";
    case HostKey::PageDown:
      return "Page Down";
    case HostKey::Home:
      return "Home";
    case HostKey::End:
      return "End";
    default:
      return "?";
  }
}

// At the recording's end, paused there: played to it, or by End.
void ToTheEnd(fake::Host& host, bool played = false) {
  if (played) {
    host.RunTo(kLast + 1);
  } else {
    host.Key(HostKey::End);
    host.Land();
  }
  ASSERT_EQ(host.Session->ShownFrame(), kLast);
  ASSERT_TRUE(host.Session->Pause().AtReplayEnd);
}

void ExpectAtTheEnd(fake::Host& host, const std::string& after) {
  EXPECT_TRUE(host.Session->Watch().Watching()) << after;
  EXPECT_TRUE(host.Session->Pause().AtReplayEnd) << after;
  EXPECT_TRUE(host.Session->Frozen()) << after;
  EXPECT_EQ(host.Session->ShownFrame(), kLast) << after;
  EXPECT_EQ(host.Frame(), kLast) << after << ": no frame past the recording's";
  EXPECT_TRUE(host.Shown.Overlaid) << after << ": the banner stays";
  EXPECT_NE(host.Session->Title().find("end"), std::string::npos)
      << after << ": " << host.Session->Title();
}

TEST(ReplayEnd, EverySeekForwardAtTheEndStaysThereInReplayMode) {
  const HostKey forward[] = {HostKey::End, HostKey::ArrowRight, HostKey::PageDown};
  for (HostKey first : forward) {
    for (HostKey second : forward) {
      fake::Host host("replay-end-forward", Replaying());
      const bool played = first == HostKey::End;  // else by End
      ToTheEnd(host, played);
      const std::string keys =
          std::string(played ? "played to the end, " : "") + NameOf(first) + ", " + NameOf(second);
      host.Key(first);
      host.Land();
      host.Wait(1000000000);
      ExpectAtTheEnd(host, keys);
      host.Key(second);
      host.Land();
      host.Wait(1000000000);
      ExpectAtTheEnd(host, keys);
      const int again = host.Session->RunsAgain();
      host.Key(HostKey::ArrowLeft);  // the seeks back still work
      host.Land();
      EXPECT_EQ(host.Session->ShownFrame(), kLast - SeekStepFrames) << keys;
      EXPECT_EQ(host.Session->RunsAgain(), again + 1) << keys;
      EXPECT_FALSE(host.Session->Pause().AtReplayEnd) << keys;
      EXPECT_TRUE(host.Session->Watch().Watching()) << keys;
    }
  }
}

TEST(ReplayEnd, TheSeeksBackWorkFromTheEndAndF9HandsOver) {
  struct Case {
    HostKey key;
    uint32_t landing;
  } cases[] = {
      {HostKey::ArrowLeft, kLast - SeekStepFrames},
      {HostKey::PageUp, kLast - SeekMinuteFrames},
      {HostKey::Home, 1},
  };
  for (const Case& c : cases) {
    fake::Host host("replay-end-back", Replaying());
    ToTheEnd(host);
    host.Key(HostKey::End);  // once more: nothing
    host.Land();
    host.Key(c.key);
    host.Land();
    EXPECT_EQ(host.Session->ShownFrame(), c.landing) << NameOf(c.key);
    EXPECT_TRUE(host.Session->Watch().Watching()) << NameOf(c.key);
    EXPECT_FALSE(host.Session->Pause().AtReplayEnd) << NameOf(c.key);
    EXPECT_TRUE(host.Session->Frozen()) << "a seek keeps the pause";
  }
  fake::Host host("replay-end-f9", Replaying());
  ToTheEnd(host);
  host.Key(HostKey::ArrowRight);
  host.Land();
  host.Key(HostKey::F9);
  ASSERT_TRUE(host.RunTo(kLast + 5));
  EXPECT_FALSE(host.Session->Watch().Watching()) << "F9 hands over";
  EXPECT_FALSE(host.Session->Frozen());
}

TEST(ReplayEnd, AtTheStartTheSeeksBackStayAndTheSeeksForwardWork) {
  struct Case {
    HostKey key;
    uint32_t landing;
  } cases[] = {
      {HostKey::Home, 1},
      {HostKey::ArrowLeft, 1},
      {HostKey::PageUp, 1},
      {HostKey::ArrowRight, 1 + SeekStepFrames},
      {HostKey::PageDown, 1 + SeekMinuteFrames},
      {HostKey::End, kLast},
  };
  for (const Case& c : cases) {
    fake::Host host("replay-start", Replaying());
    host.Key(HostKey::F9);  // paused, so the frame stays where the seek lands
    host.Key(HostKey::Home);
    host.Land();
    ASSERT_EQ(host.Session->ShownFrame(), 1u);
    host.Key(c.key);
    host.Land();
    EXPECT_EQ(host.Session->ShownFrame(), c.landing) << NameOf(c.key);
    EXPECT_TRUE(host.Session->Watch().Watching()) << NameOf(c.key);
    EXPECT_EQ(host.Session->Pause().AtReplayEnd, c.landing == kLast) << NameOf(c.key);
  }
}

}  // namespace
