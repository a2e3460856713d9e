/*
 * Writes a session as script lines by comparing the devices before and after each frame, and can
 * take back the lines after a given frame. Each writing method ends in Check, which reports the
 * first failure, and those that write for a frame note in marks_ where its lines end. Rewind seeks
 * back to such a mark, and Finish blanks what remains of a longer, abandoned end. Seed has to come
 * first, since its end is where Rewind goes when no mark is left.
 */
#include "platform/replay/recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/files/input_file.h"
#include "platform/replay/script.h"

namespace {

void Line(std::ostream& out, const ScriptEvent& e) {
  out << FormatScriptEvent(e) << '\n';
}

// Press or release of a button or modifier whose held state changed.
void Edge(std::ostream& out, uint32_t frame, bool was, bool is, ScriptButton b) {
  if (was == is) return;
  ScriptEvent e;
  e.Frame = frame;
  e.Action = is ? ScriptAction::Press : ScriptAction::Release;
  e.Button = b;
  Line(out, e);
}

}  // namespace

DeviceState DeviceState::Of(PC& pc) {
  DeviceState s;
  // Driver units are halved to screen columns: 320 and 321 both give 160, so a move of one unit
  // may leave no line.
  s.Column = pc.Mouse().X / 2;
  s.Row = pc.Mouse().Y;
  s.Buttons = pc.Mouse().Buttons;
  s.Flags = pc.KeyFlags();
  return s;
}

void Recorder::Check() {
  if (failed_ || *out_) return;
  failed_ = true;
  // The writing methods set errno to 0 beforehand, so an old error is not blamed; a stream that
  // fails without setting errno is reported as EIO.
  reason_ = std::strerror(errno != 0 ? errno : EIO);
  if (err_)
    *err_ << "kestrom: cannot write the recording " << Escaped(name_) << ": " << reason_
          << "; playing on without it\n";
}

void Recorder::Seed(uint64_t seed) {
  errno = 0;
  *out_ << "seed " << seed << '\n';
  Check();
  start_ = out_->tellp();
}

void Recorder::Frame(uint32_t frame, const DeviceState& before, const DeviceState& after,
                     const std::vector<KeyStroke>& keys) {
  std::ostream& out = *out_;
  errno = 0;
  if (after.Column != before.Column || after.Row != before.Row) {
    ScriptEvent e;
    e.Frame = frame;
    e.Action = ScriptAction::Mouse;
    e.X = after.Column;
    e.Y = after.Row;
    Line(out, e);
  }
  Edge(out, frame, before.Buttons & 1, after.Buttons & 1, ScriptButton::Left);
  Edge(out, frame, before.Buttons & 2, after.Buttons & 2, ScriptButton::Right);
  Edge(out, frame, before.Buttons & 4, after.Buttons & 4, ScriptButton::Middle);
  constexpr uint8_t shift = KeyFlagLeftShift | KeyFlagRightShift;
  // Both Shift keys count as one: going from left to right between two frames writes no line, as
  // both masks are nonzero.
  Edge(out, frame, before.Flags & shift, after.Flags & shift, ScriptButton::Shift);
  Edge(out, frame, before.Flags & KeyFlagCtrl, after.Flags & KeyFlagCtrl, ScriptButton::Ctrl);
  Edge(out, frame, before.Flags & KeyFlagAlt, after.Flags & KeyFlagAlt, ScriptButton::Alt);
  for (const KeyStroke& k : keys) {
    ScriptEvent e;
    e.Frame = frame;
    e.Action = ScriptAction::Key;
    e.Key = k;
    Line(out, e);
  }
  Check();
  const uint8_t watched = shift | KeyFlagCtrl | KeyFlagAlt;
  if (!keys.empty() || after.Column != before.Column || after.Row != before.Row ||
      after.Buttons != before.Buttons || ((after.Flags ^ before.Flags) & watched) != 0)
    MarkEnd(frame);  // only where lines were written: asking the position flushes
}

void Recorder::Events(std::span<const ScriptEvent> events) {
  errno = 0;
  for (const ScriptEvent& e : events)
    Line(*out_, e);
  Check();
  // One mark, under the last event's frame, stands for the whole span, so the events are expected
  // in frame order.
  if (!events.empty()) MarkEnd(events.back().Frame);
}

void Recorder::Screenshot(const std::string& file, uint32_t frame) {
  errno = 0;
  *out_ << "# screenshot " << file << " shows frame " << frame << '\n';
  out_->flush();
  Check();
  MarkEnd(frame);
}

void Recorder::Fleets(uint32_t frame, int yours, int enemy) {
  errno = 0;
  *out_ << "# fleets " << frame << ' ' << yours << ' ' << enemy << '\n';
  Check();
  MarkEnd(frame);
}

void Recorder::Finish(uint32_t frames) {
  errno = 0;
  *out_ << "# frames " << frames << '\n';
  const std::streamoff at = out_->tellp();
  if (at >= 0 && written_ > at) {
    // The filler covers the gap exactly, newline included: for 5 bytes, "#", three spaces and the
    // newline. A gap of 1 takes the newline alone.
    const auto gap = static_cast<size_t>(written_ - at);
    *out_ << (gap >= 2 ? "#" + std::string(gap - 2, ' ') : std::string()) << '\n';
  }
  out_->flush();
  Check();
}

void Recorder::MarkEnd(uint32_t frame) {
  const std::streamoff end = out_->tellp();
  if (end < 0) return;
  // A frame can be marked more than once, by its input, a screenshot and the fleets; the latest
  // end replaces the earlier one. Only the back is searched, so frames must come in rising order.
  while (!marks_.empty() && marks_.back().Frame == frame)
    marks_.pop_back();
  marks_.push_back({frame, end});
}

bool Recorder::Rewind(uint32_t frame) {
  out_->flush();
  const std::streamoff end = out_->tellp();
  if (end < 0 || failed_) return false;
  while (!marks_.empty() && marks_.back().Frame > frame)
    marks_.pop_back();
  // Seeking back does not shorten the file, so its furthest end is kept for Finish. With marks at
  // 200 for frame 10 and 350 for frame 20, Rewind(15) keeps 350 here and goes on writing at 200.
  if (end > written_) written_ = end;
  out_->seekp(marks_.empty() ? start_ : marks_.back().End);
  Check();
  return !failed_;
}

void Recorder::Flush() {
  errno = 0;
  out_->flush();
  Check();
}

void Recorder::FlushIfDue(uint64_t nowNs) {
  constexpr uint64_t kSecond = 1000000000;
  // The flag lets the first call flush whatever the clock reads, as lastFlushNs_ means nothing
  // until then.
  if (flushed_ && nowNs - lastFlushNs_ < kSecond) return;
  Flush();
  flushed_ = true;
  lastFlushNs_ = nowNs;
}
