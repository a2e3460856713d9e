#include "battle/kinds.h"

const std::array<ShipKind, 16> KindTable = {{
    {0.0, 0, 0, 0, 0, 0, 0},
    {3.0, 150, 100, 1, 170, 3, 170},
    {3.0, 150, 150, 1, 170, 4, 160},
    {2.8, 80, 80, 1, 160, 1, 160},
    {3.3, 150, 60, 1, 170, 3, 170},
    {4.5, 50, 40, 1, 30, 0, 0},
    {2.5, 100, 100, 1, 30, 3, 90},
    {2.8, 120, 90, 1, 170, 3, 170},
    {2.6, 80, 90, 1, 170, 3, 170},
    {3.0, 50, 80, 2, 90, 3, 90},
    {1.5, 200, 300, 1, 30, 4, 90},
    {2.0, 200, 80, 1, 180, 1, 180},
    {2.5, 100, 70, 1, 160, 1, 160},
    {4.0, 80, 90, 1, 180, 2, 180},
    {3.7, 40, 50, 1, 170, 0, 0},
    {4.0, 70, 70, 2, 170, 2, 170},
}};

void CreateShip(CraftTable& table, const Tables& t, double x, double y, double heading,
                uint8_t side, uint8_t kind) {
  if (kind < 1 || kind > 15) return;  // no caller makes another kind
  const ShipKind& row = KindTable[kind];
  if (table.CraftCount == MaxCrafts) return;
  AddShip(table, t, x, y, heading, side, row.Shield, row.Hull, static_cast<int16_t>(kind));
  Craft& c = table[table.CraftCount];
  c.MaxSpeed = row.MaxSpeed;
  c.Weapons[1].Type = row.Mount1Type;
  c.Weapons[1].Colour = row.Mount1Colour;
  c.Weapons[2].Type = row.Mount2Type;
  c.Weapons[2].Colour = row.Mount2Colour;
  c.MaxShield = c.Shield;
  c.MaxHull = c.Hull;
}
