/*
 * Fixes the span of frames in which a recording supplies the input, and turns seek keys into
 * frames of that span. The constructor settles last_ and trims the events before handing them to
 * player_. From then on Play and Target both stay within last_, so no later event is applied and
 * no seek goes past it.
 */
#include "platform/replay/replay.h"

#include <algorithm>
#include <cstdio>

#include "platform/pc/pc_speed.h"

namespace {

bool IsEsc(const ScriptEvent& e) {
  return e.Action == ScriptAction::Key && e.Key.Char == EscStroke.Char;
}

}  // namespace

Replay::Replay(Script recording) {
  // With events up to frame 480 and a note of 500 frames, last is 500. With an Esc at 500 as the
  // last event it becomes 499, but an Esc at 400 under a note of 500 stays an ordinary key. An Esc
  // at frame 1 leaves 0, and the replay is not Active.
  std::vector<ScriptEvent>& events = recording.Events;
  uint32_t last = recording.FramesRun.value_or(0);
  if (!events.empty()) last = std::max(last, events.back().Frame);
  if (!events.empty() && IsEsc(events.back()) && events.back().Frame >= last) {
    // The session's own end: its frame is left to whoever watches.
    last = events.back().Frame - 1;
    // Other events of the Esc's frame go with it, since that frame is no longer the recording's.
    while (!events.empty() && events.back().Frame > last)
      events.pop_back();
  }
  last_ = last;
  player_ = ScriptPlayer(std::move(recording));
}

std::vector<KeyStroke> Replay::Play(PC& pc, uint32_t frame) {
  return player_.Play(pc, std::min(frame, last_));
}

uint32_t Replay::Target(Seek s, uint32_t from) const {
  // std::clamp needs its low bound no higher than its high one, so 0 has to leave before the clamp
  // to 1 .. last_.
  if (last_ == 0) return 0;
  // The test keeps the unsigned subtraction from wrapping: 364 back from 366 is 2, from 364 or
  // less it is 1.
  auto back = [&](uint32_t n) { return from > n ? from - n : 1; };
  uint32_t to = from;
  switch (s) {
    case Seek::Forward:
      to = from + SeekStepFrames;
      break;
    case Seek::Back:
      to = back(SeekStepFrames);
      break;
    case Seek::ForwardMinute:
      to = from + SeekMinuteFrames;
      break;
    case Seek::BackMinute:
      to = back(SeekMinuteFrames);
      break;
    case Seek::Start:
      to = 1;
      break;
    case Seek::End:
      to = last_;
      break;
  }
  return std::clamp<uint32_t>(to, 1, last_);
}

std::optional<Seek> SeekOfKey(HostKey key) {
  switch (key) {
    case HostKey::ArrowRight:
      return Seek::Forward;
    case HostKey::ArrowLeft:
      return Seek::Back;
    case HostKey::PageDown:
      return Seek::ForwardMinute;
    case HostKey::PageUp:
      return Seek::BackMinute;
    case HostKey::Home:
      return Seek::Start;
    case HostKey::End:
      return Seek::End;
    default:
      return std::nullopt;
  }
}

std::string FrameTimeText(uint32_t frame) {
  // Two frames a tick: frame n ends at tick n / 2.
  const uint64_t seconds = TickTimeNs(frame) / 2 / 1000000000u;
  char text[32];
  // Hours appear from 3600 seconds on: 3599 gives "59:59", 3723 gives "1:02:03".
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu",
                  static_cast<unsigned long long>(seconds / 3600),
                  static_cast<unsigned long long>(seconds / 60 % 60),
                  static_cast<unsigned long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
  }
  return text;
}
