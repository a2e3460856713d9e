/*
 * Turns a kind number into a row of speed, strength and weapons, and builds the opening battle
 * from such rows. CreateShip has AddShip append a craft with default values, then overwrites that
 * last entry from the row. CreateOpeningFleets repeats this for 91 ships, 40 on side 1 and 51 on
 * side 2, at random places and headings.
 */
#include "battle/kinds.h"

const std::array<ShipKind, 16> KindTable = {{
    {0.0, 0, 0, NoWeapon, 0, NoWeapon, 0},
    {3.0, 150, 100, Beam, 170, Missile, 170},
    {3.0, 150, 150, Beam, 170, Torpedo, 160},
    {2.8, 80, 80, Beam, 160, Beam, 160},
    {3.3, 150, 60, Beam, 170, Missile, 170},
    {4.5, 50, 40, Beam, 30, NoWeapon, 0},
    {2.5, 100, 100, Beam, 30, Missile, 90},
    {2.8, 120, 90, Beam, 170, Missile, 170},
    {2.6, 80, 90, Beam, 170, Missile, 170},
    {3.0, 50, 80, Bolt, 90, Missile, 90},
    {1.5, 200, 300, Beam, 30, Torpedo, 90},
    {2.0, 200, 80, Beam, 180, Beam, 180},
    {2.5, 100, 70, Beam, 160, Beam, 160},
    {4.0, 80, 90, Beam, 180, Bolt, 180},
    {3.7, 40, 50, Beam, 170, NoWeapon, 0},
    {4.0, 70, 70, Bolt, 170, Bolt, 170},
}};

void CreateShip(CraftTable& table, const Tables& t, double x, double y, double heading,
                uint8_t side, uint8_t kind) {
  if (kind < 1 || kind > 15) return;  // no caller makes another kind
  const ShipKind& row = KindTable[kind];
  // AddShip gives no sign of a full table, and the lines below would then overwrite the last craft
  // already there.
  if (table.CraftCount == MaxCrafts) return;
  AddShip(table, t, x, y, heading, side, row.Shield, row.Hull, static_cast<int16_t>(kind));
  Craft& c = table[table.CraftCount];
  c.MaxSpeed = row.MaxSpeed;
  c.Weapons[1].Type = row.Mount1Type;
  c.Weapons[1].Colour = row.Mount1Colour;
  c.Weapons[2].Type = row.Mount2Type;
  c.Weapons[2].Colour = row.Mount2Colour;
  // InitCraft set both maxima to 100 before the row's values arrived; without this a kind 5 ship,
  // with shield 50, would regenerate up to 100.
  c.MaxShield = c.Shield;
  c.MaxHull = c.Hull;
}

namespace {

struct FleetRow {
  int Ships;
  uint8_t Kind;
  uint8_t Side;
  uint8_t Group;  // 0: the row gives no group
};

constexpr std::array<FleetRow, 11> kOpeningFleets = {{
    {8, 14, 1, 1},
    {10, 2, 1, 2},
    {4, 1, 1, 3},
    {10, 15, 1, 4},
    {4, 7, 1, 5},
    {4, 8, 1, 6},
    {9, 9, 2, 0},
    {9, 10, 2, 0},
    {9, 5, 2, 0},
    {9, 6, 2, 0},
    {15, 13, 2, 0},
}};

}  // namespace

void CreateOpeningFleets(CraftTable& table, RandomGen& rng, const Tables& t) {
  for (const FleetRow& row : kOpeningFleets) {
    for (int i = 0; i < row.Ships; ++i) {
      double x, y;
      if (row.Side == 1) {
        x = -Random(rng, 200);
        y = -Random(rng, 200);
      } else {
        x = Random(rng, 800);
        y = Random(rng, 800);
      }
      double heading = Random(rng, 360);
      CreateShip(table, t, x, y, heading, row.Side, row.Kind);
      // The new ship is the last entry as long as the table had room; side 2 ships keep the 255
      // from InitCraft.
      if (row.Side == 1) table[table.CraftCount].Group = row.Group;
    }
  }
}
