// Craft behaviour: what one craft does in one frame, by its mode.
//
// The player never steers a ship: orders only set a mode, a target, a goal and
// offsets, and everything else follows from UpdateCraft. Ships and projectiles
// go through the same steps; a projectile is a craft in ModeProjectile.
#pragma once

#include <cstdint>

#include "battle/craft.h"
#include "math/random.h"
#include "math/tables.h"

// A craft has a scan tick in a frame when Random(ScanChance) gives 0.
constexpr int32_t ScanChance = 10;
// A craft below MaxShield regains a point when Random(ShieldRegenChance) gives 0.
constexpr int32_t ShieldRegenChance = 5;

constexpr double ScanRange = 100.0;        // an enemy must be nearer than this to be found
constexpr double HoldRange = 100.0;        // a holding craft keeps a target only this near
constexpr double EscortLeash = 50.0;       // a stopped escort follows again beyond this
constexpr double BrakingFactor = 20.0;     // movers want 0 within BrakingFactor x MaxSpeed
constexpr double CloseRange = 3.0;         // attackers and projectiles veer nearer than this
constexpr double AttackSlowRange = 100.0;  // attackers go at half speed within this, facing it
constexpr uint16_t IdleTicksLimit = 1000;
constexpr uint16_t SinceHitLimit = 1000;

// One frame of craft c.
void UpdateCraft(CraftTable& table, int c, RandomGen& rng, const Tables& t);

// Craft j is a ship of the other side than craft c. Projectiles are never enemies.
bool IsEnemy(const CraftTable& table, int c, int j);

// Makes the nearest enemy nearer than ScanRange craft c's target; with save,
// the order c had before the scan becomes its saved order. True if one was found.
bool ScanForEnemy(CraftTable& table, int c, bool save);
