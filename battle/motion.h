// Steering and motion: every craft turns towards its goal point by at most its
// turn rate, moves straight along its heading, and changes speed at fixed rates.
#pragma once

#include <cstdint>

#include "battle/craft.h"
#include "math/tables.h"

constexpr double SpeedRise = 0.05;  // per frame
constexpr double SpeedFall = 0.1;   // per frame

// Sets GoalBearing and GoalDistance from the craft's position and turns its
// Heading towards the bearing by at most TurnRate.
void SteerToGoal(Craft& c);

// Moves the craft by Speed along its Heading.
void MoveCraft(Craft& c, const Tables& t);

// Changes Speed by at most one step towards wanted, which is capped at MaxSpeed.
void AdjustSpeed(Craft& c, double wanted);

// True when the craft has a target and its goal lies within tolerance degrees
// of the nose.
bool TargetAhead(const Craft& c, double tolerance);
