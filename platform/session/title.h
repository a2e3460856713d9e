// The window's title: the battle at a glance, "Kestrom — your fleet 40 · enemy
// 51", then in a replay the frame shown and its time, "replay 1:23 · frame
// 3021", then the PC's speed when it is not ×1, "paused" while the game is
// paused, "sound off" while the player has turned it off, and "F1 help"
// until the help card has been shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "battle/craft.h"
#include "platform/pc/pc_speed.h"

struct FleetCounts {
  int Yours = 0;  // ships of side 1
  int Enemy = 0;  // ships of side 2
  bool operator==(const FleetCounts&) const = default;
};

// The living ships of each side; projectiles are not ships.
FleetCounts CountFleets(const CraftTable& table);

struct TitleState {
  std::optional<FleetCounts> Counts;    // none before the battle has begun
  std::optional<uint32_t> ReplayFrame;  // watching a recording: the frame shown (or sought)
  bool Seeking = false;                 // frames run at headless speed towards ReplayFrame
  bool AtEnd = false;                   // ReplayFrame is the recording's last
  PcSpeed Speed;
  bool Paused = false;
  bool HelpHint = false;
  bool SoundOff = false;  // the player turned the sound off
};

std::string WindowTitle(const TitleState& s);
std::string WindowTitle(const std::optional<FleetCounts>& counts, bool paused, bool helpHint);

// The title of a game as it runs.
class TitleKeeper {
 public:
  // Counts the fleets of crafts again when a second has passed since the
  // last count (nowNs on any steady clock; crafts null: no count now, or no
  // battle yet) and makes the title. True when its text has changed.
  bool Update(const CraftTable* crafts, uint64_t nowNs, bool paused, bool helpHint);
  // The same with the rest of the title from s (its Counts are the keeper's).
  bool Update(const CraftTable* crafts, uint64_t nowNs, TitleState s);
  // The fleets are counted again at the next Update with crafts (the battle
  // has jumped, as at a seek).
  void Recount() { counts_.reset(); }
  const std::string& Text() const { return text_; }

 private:
  std::optional<FleetCounts> counts_;
  uint64_t countedAt_ = 0;
  std::string text_;
};
