/*
 * Counts the ships and joins the title's parts; Update reports true only when the text has
 * changed, so the caller can leave the window alone otherwise.
 */
#include "platform/title.h"

FleetCounts CountFleets(const CraftTable& table) {
  FleetCounts c;
  // Crafts are numbered from 1.
  for (int i = 1; i <= table.CraftCount && i <= MaxCrafts; ++i) {
    const Craft& craft = table[i];
    if (craft.Kind <= 0 || craft.Dead) continue;
    if (craft.Side == 1) ++c.Yours;
    if (craft.Side == 2) ++c.Enemy;
  }
  return c;
}

std::string WindowTitle(const std::optional<FleetCounts>& counts, bool paused, bool helpHint) {
  std::string title = "Kestrom";
  const char* joint = " \u2014 ";
  auto add = [&](const std::string& part) {
    title += joint;
    title += part;
    joint = " \u00b7 ";
  };
  if (counts) {
    title += joint;
    title += "your fleet " + std::to_string(counts->Yours) + " \u00b7 enemy " +
             std::to_string(counts->Enemy);
    joint = " \u2014 ";
  }
  if (paused) add("paused");
  if (helpHint) add("F1 help");
  return title;
}

bool TitleKeeper::Update(const CraftTable* crafts, uint64_t nowNs, bool paused, bool helpHint) {
  // The first table is counted at once, later ones a second or more after the last count; with a
  // null table the old counts stay in the title.
  if (crafts && (!counts_ || nowNs - countedAt_ >= 1000000000u)) {
    counts_ = CountFleets(*crafts);
    countedAt_ = nowNs;
  }
  std::string text = WindowTitle(counts_, paused, helpHint);
  if (text == text_) return false;
  text_ = std::move(text);
  return true;
}
