// Weapons and damage. A shot is a craft of its own in ModeProjectile: it is
// appended to the craft table when a mount fires, flies under UpdateCraft and
// does its damage in ResolveHits, once per frame after every craft has acted.
#pragma once

#include <array>
#include <cstdint>

#include "battle/craft.h"
#include "math/random.h"
#include "math/tables.h"

// A mount fires only while its ship's goal (the target) is nearer than this.
constexpr double FireRange = 100.0;
// A beam's goal point lies up to this many pixels off its target's centre.
constexpr int32_t BeamSpread = 8;  // offsets 0..7

struct ProjectileType {
  double Speed;
  double TurnRate;
  uint16_t LifeTime;
  uint16_t ShieldDamage;
  uint16_t HullDamage;
  uint16_t Cooldown;  // frames the firing mount waits
};

// Rows 1..4 (Beam, Bolt, Missile, Torpedo); row 0 is not used.
extern const std::array<ProjectileType, 5> ProjectileTable;

// Appends a projectile of the given type fired at craft target (of the given
// side) and returns the cool-down of the firing mount; 0, and nothing
// created, when type is not a projectile type or the table is full.
uint16_t LaunchProjectile(CraftTable& table, RandomGen& rng, const Tables& t, double x, double y,
                          double heading, uint8_t side, int16_t target, uint8_t type,
                          uint8_t colour);

// Fires craft c's ready mounts at its target.
void FireWeapons(CraftTable& table, int c, RandomGen& rng, const Tables& t);

// Applies the damage of every projectile for this frame.
void ResolveHits(CraftTable& table);

// w := w - v, or 0 when v > w.
void SubtractClamped(uint16_t& w, uint16_t v);
