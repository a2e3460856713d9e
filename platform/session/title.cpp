/*
 * Counts the ships of each side and joins the counts, replay position and other states into one
 * title string. The keeper holds the last counts between its once-a-second recounts, and the last
 * text to tell whether anything changed.
 */
#include "platform/session/title.h"

#include "platform/replay/replay.h"

FleetCounts CountFleets(const CraftTable& table) {
  FleetCounts c;
  // Craft are numbered from 1.
  for (int i = 1; i <= table.CraftCount && i <= MaxCrafts; ++i) {
    const Craft& craft = table[i];
    if (craft.Kind <= 0 || craft.Dead) continue;
    if (craft.Side == 1) ++c.Yours;
    if (craft.Side == 2) ++c.Enemy;
  }
  return c;
}

std::string WindowTitle(const TitleState& s) {
  std::string title = "Kestrom";
  // Groups apart with a dash, their parts with a dot.
  const char* joint = " \u2014 ";
  // Puts the current joint before the part, then switches to the dot; group switches back to the
  // dash for the next part. Counts and a pause give "Kestrom — your fleet 40 · enemy 51 — paused".
  auto add = [&](const std::string& part) {
    title += joint;
    title += part;
    joint = " \u00b7 ";
  };
  auto group = [&] { joint = " \u2014 "; };
  if (s.Counts) {
    add("your fleet " + std::to_string(s.Counts->Yours));
    add("enemy " + std::to_string(s.Counts->Enemy));
    group();
  }
  if (s.ReplayFrame) {
    add(std::string(s.Seeking ? "seeking " : "replay ") + FrameTimeText(*s.ReplayFrame));
    add("frame " + std::to_string(*s.ReplayFrame));
    if (s.AtEnd) add("end");
    group();
  }
  if (s.Speed != PcSpeed{}) add(SpeedText(s.Speed));
  if (s.Paused) add("paused");
  if (s.SoundOff) add("sound off");
  if (s.HelpHint) add("F1 help");
  return title;
}

std::string WindowTitle(const std::optional<FleetCounts>& counts, bool paused, bool helpHint) {
  TitleState s;
  s.Counts = counts;
  s.Paused = paused;
  s.HelpHint = helpHint;
  return WindowTitle(s);
}

bool TitleKeeper::Update(const CraftTable* crafts, uint64_t nowNs, bool paused, bool helpHint) {
  TitleState s;
  s.Paused = paused;
  s.HelpHint = helpHint;
  return Update(crafts, nowNs, s);
}

bool TitleKeeper::Update(const CraftTable* crafts, uint64_t nowNs, TitleState s) {
  // Without counts yet, or after Recount, it counts at once. With crafts null the earlier counts
  // stay in the title.
  if (crafts && (!counts_ || nowNs - countedAt_ >= 1000000000u)) {
    counts_ = CountFleets(*crafts);
    countedAt_ = nowNs;
  }
  s.Counts = counts_;
  std::string text = WindowTitle(s);
  if (text == text_) return false;
  text_ = std::move(text);
  return true;
}
