// The fifteen ship pictures, one per kind, drawn nose up.
//
// A ship's size follows what its kind is: the slow, heavily armoured kind 10
// is the largest, the fast, light kinds 5 and 14 the smallest. A kind's paint
// tells its fleet at a glance: the player's opening kinds fly cool hulls
// (steel, silver, blue) with green lamps, the enemy's warm hulls (rust,
// bronze, dark red) with red lamps, and the kinds neither fleet opens with
// neutral greys with amber lamps. No picture uses a side's colour (11..30):
// those stay for the brackets and markers the game draws.
#pragma once

#include <span>
#include <string>

#include "tools/common/ep_file.h"

constexpr int ShipKinds = 15;

// "ship01.ep" .. "ship15.ep", the names that the picture directory lists.
std::string ShipFileName(int kind);

enum class Family { Player, Enemy, Neutral };

// The kinds of a family, the player's and the enemy's in the order their
// opening fleets bring them in.
std::span<const int> KindsOf(Family family);

// The family of kind 1..15.
Family FamilyOf(int kind);

// The picture of kind 1..15.
EpPicture MakeShip(int kind);
