// The sounds of a frame, found in the game's state after it, which is only
// read: a projectile that is new in the craft table was launched (a beam
// fired), a bolt, missile or torpedo that is dead before its time struck, a
// new explosion burst, a dead ship was lost. Each is placed by where it lies
// against the battle view.
#pragma once

#include <array>
#include <cstdint>

#include "battle/world.h"
#include "draw/view.h"
#include "platform/sound/voices.h"

struct SoundEvent {
  SoundKind Kind = SoundKind::BeamFired;
  int32_t GainLeft = 0;  // 0 .. 32767 each
  int32_t GainRight = 0;
};

// Every craft can make at most two sounds in a frame (a launch and a hit),
// and every explosion one.
constexpr int MaxSoundEvents = 2 * MaxCrafts + MaxExplosions;

struct SoundEvents {
  std::array<SoundEvent, MaxSoundEvents> Events{};
  int Count = 0;
};

// Beyond this many pixels outside the view nothing is heard.
constexpr int32_t HearingRange = 320;

// The gains of a sound at world (x, y) seen in the view: panned by its place
// across the view (held at the edges), full at the view's centre, a little
// quieter towards its edges, half at them and fading to nothing at
// HearingRange outside. Both 0: not heard.
SoundEvent Placed(SoundKind k, int32_t x, int32_t y, const View& view);

// The sounds of the frame that has just ended.
void FindSoundEvents(const World& w, const View& view, SoundEvents& out);
