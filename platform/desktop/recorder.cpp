/*
 * Writes a session's input as lines of script text to the stream behind out_. Frame compares two
 * device states and writes only what differs, then the frame's keystrokes; Events sends ready-made
 * events through the same Line. FlushIfDue limits how often the stream is flushed, while
 * Screenshot and Finish flush at once.
 */
#include "platform/desktop/recorder.h"

#include "platform/script.h"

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
  // X is halved, so 100 and 101 both give column 50 and a move between them records nothing.
  s.Column = pc.Mouse().X / 2;
  s.Row = pc.Mouse().Y;
  s.Buttons = pc.Mouse().Buttons;
  s.Flags = pc.KeyFlags();
  return s;
}

void Recorder::Seed(uint64_t seed) {
  *out_ << "seed " << seed << '\n';
}

void Recorder::Frame(uint32_t frame, const DeviceState& before, const DeviceState& after,
                     const std::vector<KeyStroke>& keys) {
  std::ostream& out = *out_;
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
  // The two shift keys count as one button: going from left held to both held keeps the masked
  // value nonzero, and Edge, which takes it as a bool, writes nothing.
  constexpr uint8_t shift = KeyFlagLeftShift | KeyFlagRightShift;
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
}

void Recorder::Events(std::span<const ScriptEvent> events) {
  for (const ScriptEvent& e : events)
    Line(*out_, e);
}

void Recorder::Screenshot(const std::string& file, uint32_t frame) {
  *out_ << "# screenshot " << file << " shows frame " << frame << '\n';
  out_->flush();
}

void Recorder::Finish(uint32_t frames) {
  *out_ << "# frames " << frames << '\n';
  out_->flush();
}

void Recorder::Flush() {
  out_->flush();
}

void Recorder::FlushIfDue(uint64_t nowNs) {
  constexpr uint64_t kSecond = 1000000000;
  // Until flushed_ is set, a call flushes whatever the clock says. A flush made elsewhere does not
  // move lastFlushNs_.
  if (flushed_ && nowNs - lastFlushNs_ < kSecond) return;
  Flush();
  flushed_ = true;
  lastFlushNs_ = nowNs;
}
