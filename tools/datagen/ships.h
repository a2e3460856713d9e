// The fifteen ship pictures, one per kind, drawn nose up.
//
// A ship's size follows what its kind is: the slow, heavily armoured kind 10
// is the largest, the fast, light kinds 5 and 14 the smallest. No picture
// carries a side's colour; both fleets fly the same pictures.
#pragma once

#include <string>

#include "tools/common/ep_file.h"

constexpr int ShipKinds = 15;

// "ship01.ep" .. "ship15.ep", the names that the picture directory lists.
std::string ShipFileName(int kind);

// The picture of kind 1..15.
EpPicture MakeShip(int kind);
