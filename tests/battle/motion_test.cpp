/*
 * Checks the three parts of a craft's movement on single records, without a world: steering
 * towards the goal, moving along the heading, and changing speed, and with them the test for a
 * target ahead. Steer and Ramp repeat one step and collect the result, so that the whole course of
 * a turn or a speed change can be compared. Many values are compared exactly, because turns and
 * speed changes must end on the wanted value and not swing around it.
 */
#include "battle/motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "battle_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979324;

// A craft at the origin whose goal lies 1000 pixels off at the given bearing.
Craft Facing(double heading, double bearing, double turnRate = 4.0) {
  Craft c;
  c.Heading = heading;
  c.TurnRate = turnRate;
  // Bearing 0 points towards larger Y and 90 towards larger X, so the sine belongs to X and the
  // cosine to Y.
  c.GoalX = 1000 * std::sin(bearing * kPi / 180);
  c.GoalY = 1000 * std::cos(bearing * kPi / 180);
  return c;
}

std::vector<double> Steer(Craft& c, int frames) {
  std::vector<double> headings;
  for (int i = 0; i < frames; ++i) {
    SteerToGoal(c);
    headings.push_back(c.Heading);
  }
  return headings;
}

TEST(Steering, TurnsTheShortWayThroughZero) {
  Craft c = Facing(10, 350);
  // 350 - 10 is more than half a circle, so the turn goes down: 2 - 4 gives -2, which becomes 358.
  // The goal comes from inexact sines, yet the bearing must come out as exactly 350 for the turn
  // to end there.
  EXPECT_EQ(Steer(c, 6), (std::vector<double>{6, 2, 358, 354, 350, 350}));
  EXPECT_EQ(c.GoalBearing, 350.0);
  EXPECT_NEAR(c.GoalDistance, 1000, 1e-9);

  Craft back = Facing(350, 10);
  EXPECT_EQ(Steer(back, 6), (std::vector<double>{354, 358, 2, 6, 10, 10}));
}

TEST(Steering, TurnsTheNearWayWithoutCrossingZero) {
  Craft c = Facing(100, 110);
  // From 108 only 2 degrees are left, less than a step of 4, so the heading lands on 110 and does
  // not pass to 112.
  EXPECT_EQ(Steer(c, 4), (std::vector<double>{104, 108, 110, 110}));
  Craft d = Facing(110, 100);
  EXPECT_EQ(Steer(d, 4), (std::vector<double>{106, 102, 100, 100}));
}

TEST(Steering, HalfACircleAwayTurnsDown) {
  Craft c = Facing(90, 270);
  SteerToGoal(c);
  EXPECT_EQ(c.GoalBearing, 270.0);
  EXPECT_EQ(c.Heading, 86.0);
}

// 0 and 360 are different headings: a craft at 360 with bearing 0 turns on
// one step and snaps back in the next frame.
TEST(Steering, ThreeSixtyAndZeroAreNotTheSame) {
  Craft c = Facing(360, 0);
  // 360 + 4 wraps to 4, and from there 0 is no more than one step away.
  EXPECT_EQ(Steer(c, 2), (std::vector<double>{4, 0}));
}

TEST(Steering, NoTurnRateKeepsTheHeading) {
  Craft c = Facing(45, 200, 0.0);
  EXPECT_EQ(Steer(c, 3), (std::vector<double>{45, 45, 45}));
}

TEST(Steering, StandingOnTheGoalFacesOneEighty) {
  Craft c;
  c.X = c.GoalX = 12;
  c.Y = c.GoalY = -3;
  // With no distance there is no direction to compute; the bearing falls back to 180 and the
  // distance to a small value above zero. 178 is within one step of 180.
  c.Heading = 178;
  SteerToGoal(c);
  EXPECT_EQ(c.GoalBearing, 180.0);
  EXPECT_EQ(c.GoalDistance, 0.001);
  EXPECT_EQ(c.Heading, 180.0);
}

TEST(Motion, MovesAlongTheRoundedHeading) {
  const Tables t = MakeTables();
  struct Case {
    double heading, dx, dy;
  };
  const Case cases[] = {
      {0, 0, 2},     {90, 2, 0},   {180, 0, -2},
      {270, -2, 0},  {89.5, 2, 0},  // a half goes away from zero: 90
      {359.5, 0, 2},                // 360
      {0.49, 0, 2},
  };
  for (const Case& k : cases) {
    Craft c;
    c.X = 10;
    c.Y = 20;
    c.Heading = k.heading;
    c.Speed = 2;
    MoveCraft(c, t);
    EXPECT_NEAR(c.X, 10 + k.dx, 1e-12) << k.heading;
    EXPECT_NEAR(c.Y, 20 + k.dy, 1e-12) << k.heading;
  }
}

// A heading the simulation never makes still reads inside the tables.
TEST(Motion, AnyHeadingReadsInsideTheTables) {
  const Tables t = MakeTables();
  const double inf = std::numeric_limits<double>::infinity();
  for (double h : {-0.6, -1.0, 360.6, 720.0, -1e300, 1e300, inf, -inf,
                   std::numeric_limits<double>::quiet_NaN()}) {
    Craft c;
    c.Heading = h;
    c.Speed = 1;
    MoveCraft(c, t);
    // A finite position is all that is asked for here; which direction such a heading gives is
    // left open.
    EXPECT_TRUE(std::isfinite(c.X) && std::isfinite(c.Y)) << h;
  }
}

// Counts the frames until the speed stops changing, checking every step.
int Ramp(Craft& c, double wanted) {
  // Returns the number of frames that changed the speed, or -1 if it never settled. The last frame
  // changes nothing, hence frame - 1.
  for (int frame = 1; frame < 1000; ++frame) {
    double before = c.Speed;
    AdjustSpeed(c, wanted);
    // The fall is the larger of the two steps, so it bounds a rise as well.
    EXPECT_LE(std::fabs(c.Speed - before), SpeedFall + 1e-12);
    EXPECT_GE(c.Speed, 0.0);
    // A craft that starts above its top speed may stay above it while braking, but must not get
    // faster.
    EXPECT_LE(c.Speed, std::max(c.MaxSpeed, before));
    if (c.Speed == before) return frame - 1;
  }
  return -1;
}

TEST(Speed, BrakesToExactlyZero) {
  Craft c;
  c.MaxSpeed = 3.0;
  c.Speed = 3.0;
  int frames = Ramp(c, 0);
  EXPECT_EQ(c.Speed, 0.0);
  // Falling from 3.0 by 0.1 a frame takes 30 frames, and rounding may add or save one. The rise
  // below goes by 0.05 and takes 60.
  EXPECT_GE(frames, 29);
  EXPECT_LE(frames, 31);
}

TEST(Speed, RisesToExactlyTopSpeed) {
  Craft c;
  c.MaxSpeed = 3.0;
  int frames = Ramp(c, 3.0);
  EXPECT_EQ(c.Speed, 3.0);
  EXPECT_GE(frames, 59);
  EXPECT_LE(frames, 61);
}

TEST(Speed, WantedIsCappedAtTopSpeed) {
  for (double top : {2.6, 2.8, 3.3, 3.7}) {
    Craft c;
    c.MaxSpeed = top;
    Ramp(c, 5.0);
    EXPECT_EQ(c.Speed, top);
    // From above top speed it comes down to exactly top speed.
    c.Speed = top + 0.37;
    Ramp(c, 5.0);
    EXPECT_EQ(c.Speed, top);
  }
}

TEST(Speed, HalfSpeedFromEitherSide) {
  Craft c;
  c.MaxSpeed = 3.7;
  Ramp(c, c.MaxSpeed / 2);
  // Halving a double is exact, so 3.7 / 2 and the literal 1.85 are the same number.
  EXPECT_EQ(c.Speed, 1.85);
  c.Speed = 3.7;
  Ramp(c, c.MaxSpeed / 2);
  EXPECT_EQ(c.Speed, 1.85);
}

TEST(TargetAhead, WithinTheToleranceOfTheNose) {
  struct Case {
    double heading, bearing;
    bool ahead;
  };
  const Case cases[] = {
      {100, 109, true}, {100, 91, true}, {100, 110, false}, {100, 90, false},
      {0, 351, true},   {351, 0, true},  {0, 350, false},   {350, 0, false},
      {5, 356, true},   {360, 0, true},  // d = 360 lies beyond 360 - 10
  };
  for (const Case& k : cases) {
    Craft c;
    c.Target = 1;
    c.Heading = k.heading;
    c.GoalBearing = k.bearing;
    EXPECT_EQ(TargetAhead(c, 10), k.ahead) << k.heading << " " << k.bearing;
    // Without a target the answer is false even where the bearing fits.
    c.Target = 0;
    EXPECT_FALSE(TargetAhead(c, 10));
  }
}

}  // namespace
