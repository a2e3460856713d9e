// Keyframes: copies of the whole running state at regular frames, so that a
// seek puts the nearest one at or before its target back and runs only the
// frames from there, at headless speed, instead of the whole recording.
//
// A keyframe holds the PC, the game (platform/replay/game_state.h), how far
// the recording has been played and the ticks of the session's clock: all
// that the next frame depends on. Nothing is set by hand; whole values are
// copied out and back.
//
// The store keeps them within a memory budget. One is taken every Every
// frames (five seconds of the game); when the budget is spent, those older
// than the last minute are thinned: every other one goes, so the spacing
// doubles further back while the present stays dense. Frame 0, the state
// right after the start-up, always stays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/replay/game_state.h"
#include "platform/replay/script.h"

struct Keyframe {
  uint32_t Frame = 0;  // the frame that ended last
  PC::State Pc;
  GameState Game;
  ScriptPlayer::Cursor Played;
  uint64_t Ticks = 0;  // the session clock's ticks delivered
};

// Takes the keyframe of the running state after frame `frame`; pages the
// same as near's are shared with it.
std::unique_ptr<Keyframe> TakeKeyframe(PC& pc, const Game& g, const Keyframe* near, uint32_t frame);
// Puts the machine and the game back as the keyframe holds them.
void PutBack(const Keyframe& k, PC& pc, Game& g);

class Keyframes {
 public:
  static constexpr uint32_t Every = 182;          // five seconds at 36.4 frames a second
  static constexpr uint32_t RecentFrames = 2184;  // a minute kept at full density
  static constexpr size_t DefaultBudget = size_t{64} << 20;

  explicit Keyframes(size_t budgetBytes = DefaultBudget) : budget_(budgetBytes) {}

  // A keyframe is wanted after this frame.
  bool Due(uint32_t frame) const;
  void Add(std::unique_ptr<Keyframe> k);
  // The nearest keyframe at or before the frame; none when none is.
  const Keyframe* AtOrBefore(uint32_t frame) const;
  // Those after the frame go (a branch given up).
  void DropAfter(uint32_t frame);
  void Clear();

  size_t Bytes() const { return bytes_; }
  size_t Count() const { return held_.size(); }
  std::vector<uint32_t> Frames() const;
  // The spacing of the thinned keyframes, in frames.
  uint32_t Spacing() const { return spacing_; }

 private:
  void Thin();
  void Recount();

  size_t budget_;
  uint32_t spacing_ = Every;
  size_t bytes_ = 0;
  std::map<uint32_t, std::unique_ptr<Keyframe>> held_;
};
