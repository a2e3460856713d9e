/*
 * Takes and restores keyframes, and keeps them in a map ordered by frame within a byte budget. Add
 * stores one, recounts the bytes and thins; Due applies the same thinning rule beforehand, so the
 * two must agree. When the budget is exceeded, the spacing doubles until enough old keyframes have
 * gone, and it stays widened until Clear.
 */
#include "platform/replay/keyframes.h"

#include <set>

std::unique_ptr<Keyframe> TakeKeyframe(PC& pc, const Game& g, const Keyframe* near,
                                       uint32_t frame) {
  auto k = std::make_unique<Keyframe>();
  k->Frame = frame;
  pc.Save(k->Pc);
  SaveGame(g, near ? &near->Game : nullptr, k->Game);
  return k;
}

void PutBack(const Keyframe& k, PC& pc, Game& g) {
  pc.Restore(k.Pc);
  RestoreGame(k.Game, g);
}

namespace {

// Older than the last minute and off the spacing: thinned away.
bool Thinned(uint32_t frame, uint32_t newest, uint32_t spacing) {
  // With newest 4000 and spacing 364, frame 182 goes: 2366 is below 4000 and 182 is no multiple of
  // 364. Frame 364 stays.
  return frame != 0 && frame + Keyframes::RecentFrames < newest && frame % spacing != 0;
}

}  // namespace

bool Keyframes::Due(uint32_t frame) const {
  if (frame % Every != 0 || held_.count(frame) != 0) return false;
  const uint32_t newest = held_.empty() ? 0 : held_.rbegin()->first;
  // After a seek back, frames are run again whose keyframes were thinned away; without this test
  // each would be copied only for Thin to drop it.
  return !Thinned(frame, newest, spacing_);
}

void Keyframes::Add(std::unique_ptr<Keyframe> k) {
  const uint32_t frame = k->Frame;
  held_[frame] = std::move(k);
  Recount();
  Thin();
}

const Keyframe* Keyframes::AtOrBefore(uint32_t frame) const {
  auto it = held_.upper_bound(frame);
  if (it == held_.begin()) return nullptr;
  return std::prev(it)->second.get();
}

void Keyframes::DropAfter(uint32_t frame) {
  held_.erase(held_.upper_bound(frame), held_.end());
  Recount();
}

void Keyframes::Clear() {
  held_.clear();
  spacing_ = Every;
  bytes_ = 0;
}

std::vector<uint32_t> Keyframes::Frames() const {
  std::vector<uint32_t> frames;
  frames.reserve(held_.size());
  for (const auto& [frame, k] : held_)
    frames.push_back(frame);
  return frames;
}

// Every page once, however many keyframes share it.
void Keyframes::Recount() {
  std::set<const Page*> pages;
  for (const auto& [frame, k] : held_)
    for (const auto& page : k->Game.Pages)
      if (page) pages.insert(page.get());
  bytes_ = held_.size() * sizeof(Keyframe) + pages.size() * sizeof(Page);
}

void Keyframes::Thin() {
  if (held_.empty()) return;
  const uint32_t newest = held_.rbegin()->first;
  for (;;) {
    for (auto it = held_.begin(); it != held_.end();)
      it = Thinned(it->first, newest, spacing_) ? held_.erase(it) : std::next(it);
    Recount();
    // Once the spacing exceeds the newest frame, only frame 0 and the recent ones are left, and
    // further doubling frees nothing. The total may then stay above the budget.
    if (bytes_ <= budget_ || spacing_ > newest) return;
    spacing_ *= 2;
  }
}
