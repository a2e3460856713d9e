// The fifteen kinds of ship.
#pragma once

#include <array>
#include <cstdint>

#include "battle/craft.h"
#include "math/random.h"
#include "math/tables.h"

struct ShipKind {
  double MaxSpeed;
  uint16_t Shield;
  uint16_t Hull;
  uint8_t Mount1Type;
  uint8_t Mount1Colour;
  uint8_t Mount2Type;
  uint8_t Mount2Colour;
};

// Rows 1..15; row 0 is not used.
extern const std::array<ShipKind, 16> KindTable;

// Appends a ship of the given kind (1..15) and side; nothing when the table is full.
void CreateShip(CraftTable& table, const Tables& t, double x, double y, double heading,
                uint8_t side, uint8_t kind);

// The two opening fleets, row by row: side 1 with its six groups in the square
// -199..0, side 2 in the square 0..799. For each ship x, y and the heading are
// drawn in this order.
void CreateOpeningFleets(CraftTable& table, RandomGen& rng, const Tables& t);
