/*
 * Turns, moves and changes the speed of a craft by one frame's step. SteerToGoal stores the
 * bearing and distance of the goal, and TargetAhead reads that bearing, so steering must come
 * first.
 */
#include "battle/motion.h"

#include <cmath>

#include "math/angles.h"
#include "math/round.h"

void SteerToGoal(Craft& c) {
  c.GoalBearing = Direction(c.X, c.Y, c.GoalX, c.GoalY, c.GoalDistance);
  // From heading 350 to bearing 10 at turn rate 4, d is 340, so the heading rises through 0: 354,
  // 358, 2, 6, 10.
  double d = std::fabs(c.GoalBearing - c.Heading);
  if (d <= c.TurnRate) {
    c.Heading = c.GoalBearing;
  } else if (d < 180.0) {
    // The short way does not cross 0.
    c.Heading = c.Heading < c.GoalBearing ? c.Heading + c.TurnRate : c.Heading - c.TurnRate;
  } else {
    // The short way crosses 0.
    c.Heading = c.Heading < c.GoalBearing ? c.Heading - c.TurnRate : c.Heading + c.TurnRate;
  }
  if (c.Heading > 360.0) c.Heading -= 360.0;
  if (c.Heading < 0.0) c.Heading += 360.0;
}

void MoveCraft(Craft& c, const Tables& t) {
  int r = HeadingIndex(c.Heading);
  c.X += t.SinTable[r] * c.Speed;
  c.Y += t.CosTable[r] * c.Speed;
}

void AdjustSpeed(Craft& c, double wanted) {
  double v = wanted;
  if (v > c.MaxSpeed) v = c.MaxSpeed;
  if (c.Speed > v) {
    // The last step lands exactly on v, because UpdateCraft tests Speed == 0.0 to detect a stop.
    if (v + SpeedFall > c.Speed)
      c.Speed = v;
    else
      c.Speed -= SpeedFall;
  }
  if (c.Speed < v) {
    if (v - SpeedRise < c.Speed)
      c.Speed = v;
    else
      c.Speed += SpeedRise;
  }
}

bool TargetAhead(const Craft& c, double tolerance) {
  double d = std::fabs(c.GoalBearing - c.Heading);
  // The second test covers a gap across 0: heading 355 and bearing 3 give d = 352, yet lie 8
  // degrees apart.
  return c.Target != 0 && (d < tolerance || d > 360.0 - tolerance);
}
