// The craft table: every ship and every projectile of the battle.
//
// Crafts live in one fixed table numbered from 1 (index 0 means no craft) and
// refer to one another by index. A removed craft is closed up by moving the
// crafts behind it down one place, which renumbers every stored reference.
#pragma once

#include <array>
#include <cstdint>

#include "math/tables.h"

constexpr int MaxCrafts = 300;

// Modes of behaviour.
constexpr uint8_t ModeFollow = 2;
constexpr uint8_t ModeAttack = 3;
constexpr uint8_t ModeHold = 4;
constexpr uint8_t ModeMove = 5;
constexpr uint8_t ModeProjectile = 10;

// The types of weapon a mount carries, which are also the projectile types.
constexpr uint8_t NoWeapon = 0;
constexpr uint8_t Beam = 1;
constexpr uint8_t Bolt = 2;
constexpr uint8_t Missile = 3;
constexpr uint8_t Torpedo = 4;

// A craft's Selected field.
constexpr uint8_t CraftNotSelected = 0;
constexpr uint8_t CraftSelected = 2;

// One weapon mount.
struct Weapon {
  uint8_t Type = NoWeapon;  // NoWeapon, Beam, Bolt, Missile or Torpedo
  uint16_t Cooldown = 0;
  uint8_t Colour = 0;

  bool operator==(const Weapon&) const = default;
};

struct Craft {
  uint16_t LifeTime = 0;
  uint16_t Slot = 0;
  uint8_t Group = 255;
  uint8_t Side = 0;
  uint8_t Selected = CraftNotSelected;
  double X = 0.0;
  double Y = 0.0;
  double Heading = 0.0;
  uint16_t Width = 3;
  uint16_t Height = 3;
  uint16_t Shield = 100;
  uint16_t Hull = 100;
  uint16_t MaxShield = 100;
  uint16_t MaxHull = 100;
  int16_t Kind = 0;
  uint16_t IdleTicks = 1;
  double Speed = 0.0;
  double MaxSpeed = 3.0;
  double TurnRate = 4.0;
  std::array<Weapon, 3> Weapons{};  // mounts 1 and 2; entry 0 is not used
  uint8_t Mode = ModeHold;
  uint8_t SavedMode = ModeHold;
  int16_t Target = 0;
  int16_t SavedTarget = 0;
  double GoalX = 0.0;
  double GoalY = 0.0;
  double GoalBearing = 0.0;
  double GoalDistance = 0.0;
  double SavedGoalX = 0.0;
  double SavedGoalY = 0.0;
  int16_t OffsetAngle = 0;
  int16_t OffsetDistance = 0;
  int16_t SavedOffsetAngle = 0;
  int16_t SavedOffsetDistance = 0;
  bool Dead = false;
  uint16_t SinceHit = 100;

  bool operator==(const Craft&) const = default;
};

// A projectile's Side is ten times the side it was fired at: it hits the
// ships of that side, and no side of ships reaches ten.
constexpr int ProjectileSideFactor = 10;

// The Side of a projectile fired at the ships of the given side.
constexpr int ProjectileSide(int side) {
  return side * ProjectileSideFactor;
}

inline bool IsProjectile(const Craft& c) {
  return c.Side >= ProjectileSideFactor;
}

struct CraftTable {
  std::array<Craft, MaxCrafts + 1> Crafts{};  // entries 1..MaxCrafts; entry 0 is not used
  uint16_t CraftCount = 0;

  Craft& operator[](int i) { return Crafts[i]; }
  const Craft& operator[](int i) const { return Crafts[i]; }
};

// Fills slot c with the defaults of a new craft at (x, y) facing heading.
void InitCraft(CraftTable& table, const Tables& tables, int c, double x, double y, double heading);

// Appends a ship; does nothing when the table is full.
void AddShip(CraftTable& table, const Tables& tables, double x, double y, double heading,
             uint8_t side, uint16_t shield, uint16_t hull, int16_t kind);

// Gives craft c a new mode and resets its saved order to holding.
void SetMode(CraftTable& table, uint8_t mode, int c);

// Copies c's current order into its saved order, and back.
void SaveOrder(Craft& c);
void RestoreOrder(Craft& c);

// Clears c's target, setting IdleTicks by the mode it had.
void DropTarget(Craft& c);
