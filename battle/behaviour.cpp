#include "battle/behaviour.h"

#include "battle/motion.h"
#include "battle/weapons.h"
#include "math/angles.h"
#include "math/round.h"

namespace {

bool LiveCraft(const CraftTable& table, int i) {
  return i >= 1 && i <= table.CraftCount;
}

// A random whole number 0..rt - 1 for the turn rate taken to the nearest
// integer; 0 when that is 0.
double RandomTurn(const Craft& k, RandomGen& rng) {
  return Random(rng, Low32(RoundAway(k.TurnRate)));
}

}  // namespace

bool IsEnemy(const CraftTable& table, int c, int j) {
  if (!LiveCraft(table, j)) return false;
  uint8_t side = table[j].Side;
  if (table[c].Side == 1) return side == 2;
  if (table[c].Side == 2) return !IsProjectile(table[j]) && side != 2;
  return false;
}

bool ScanForEnemy(CraftTable& table, int c, bool save) {
  Craft& k = table[c];
  double best = ScanRange;
  bool found = false;
  // The order at the moment of the scan.
  const uint8_t mode = k.Mode;
  const int16_t target = k.Target;
  const double goalX = k.GoalX;
  const double goalY = k.GoalY;
  const int16_t offsetAngle = k.OffsetAngle;
  const int16_t offsetDistance = k.OffsetDistance;
  const int n = table.CraftCount;
  for (int j = 1; j <= n; ++j) {
    if (j == k.Slot || !IsEnemy(table, c, j)) continue;
    double d = Distance(k.X, k.Y, table[j].X, table[j].Y);
    if (d < best) {
      if (save) {
        k.SavedMode = mode;
        k.SavedTarget = target;
        k.SavedGoalX = goalX;
        k.SavedGoalY = goalY;
        k.SavedOffsetAngle = offsetAngle;
        k.SavedOffsetDistance = offsetDistance;
      }
      k.Target = static_cast<int16_t>(j);
      best = d;
      found = true;
      k.OffsetAngle = 0;
      k.OffsetDistance = 0;
    }
  }
  return found;
}

void UpdateCraft(CraftTable& table, int c, RandomGen& rng, const Tables& t) {
  Craft& k = table[c];

  // 1. The goal point rides on the target.
  if (k.Target != 0 && LiveCraft(table, k.Target)) {
    const Craft& target = table[k.Target];
    int a = TableIndex(k.OffsetAngle);
    k.GoalX = target.X + k.OffsetDistance * t.SinTable[a];
    k.GoalY = target.Y + k.OffsetDistance * t.CosTable[a];
  }

  // 2. Steering, from the position before this frame's move. A projectile
  // whose target is gone flies straight on.
  if (!(k.Mode == ModeProjectile && k.Target == 0)) SteerToGoal(k);

  // 3. Motion at the current speed.
  MoveCraft(k, t);

  // 4. The scan tick of this frame.
  const bool tick = Random(rng, ScanChance) == 0;

  // 5. Wanted speed.
  switch (k.Mode) {
    case ModeFollow:
    case ModeMove:
      AdjustSpeed(k, BrakingFactor * k.MaxSpeed > k.GoalDistance ? 0.0 : k.MaxSpeed);
      break;
    case ModeAttack:
      if (k.GoalDistance < AttackSlowRange && TargetAhead(k, 90.0))
        AdjustSpeed(k, k.MaxSpeed / 2.0);
      else
        AdjustSpeed(k, k.MaxSpeed);
      break;
    case ModeHold:
      AdjustSpeed(k, 0.0);
      break;
    default:
      break;  // projectiles fly at their launch speed
  }

  // 6. An escort that has come to a stop holds, keeping the follow order.
  if (k.Mode == ModeFollow && k.Speed == 0.0) {
    SaveOrder(k);
    k.Mode = ModeHold;
  }

  // 7. The leash: follow again once the escorted craft has drawn away.
  if (k.Mode != ModeFollow && k.SavedMode == ModeFollow && k.SavedTarget != 0 &&
      LiveCraft(table, k.SavedTarget)) {
    const Craft& escorted = table[k.SavedTarget];
    if (Distance(k.X, k.Y, escorted.X, escorted.Y) > EscortLeash) RestoreOrder(k);
  }

  // 8. An escort on a scan tick goes for a near enemy.
  if (k.Mode == ModeFollow && tick) {
    if (ScanForEnemy(table, c, true)) k.Mode = ModeAttack;
  }

  // 9. A mover that has come to a stop holds at its goal.
  if (k.Mode == ModeMove && k.Speed == 0.0) {
    SetMode(table, ModeHold, c);
    k.Target = 0;
  }

  // 10. Attack, or back to the saved order once the target is gone.
  if (k.Mode == ModeAttack) {
    if (k.Target == 0) {
      RestoreOrder(k);
    } else {
      if (k.GoalDistance < CloseRange) {
        k.Heading += RandomTurn(k, rng);
        if (k.Heading > 360.0) k.Heading -= 360.0;
      }
      FireWeapons(table, c, rng, t);
    }
  }

  // 11. A projectile at its goal point veers off by about 20 degrees.
  if (k.Mode == ModeProjectile && k.Target != 0 && k.GoalDistance < CloseRange) {
    k.Heading += RandomTurn(k, rng) - 20.0;
    if (k.Heading < 0.0) k.Heading += 360.0;
  }

  // 12. A mover on a scan tick goes for a near enemy.
  if (k.Mode == ModeMove && tick) {
    if (ScanForEnemy(table, c, true)) k.Mode = ModeAttack;
  }

  // 13. Hold: keep a near enemy, fire at it, or look for one.
  if (k.Mode == ModeHold) {
    if (k.Target != 0 && (k.GoalDistance > HoldRange || !IsEnemy(table, c, k.Target))) {
      DropTarget(k);
      k.GoalBearing = k.Heading;
      k.GoalDistance = HoldRange;
    }
    if (k.Target != 0) FireWeapons(table, c, rng, t);
    if (k.Target == 0 && tick) {
      if (k.SavedMode == ModeFollow) {
        // The escort stays put and fires at what it found from the next frame on.
        ScanForEnemy(table, c, false);
      } else if (ScanForEnemy(table, c, true)) {
        if (k.IdleTicks < 3) k.Mode = ModeAttack;
        k.IdleTicks = 0;
      }
    }
  }

  // 14. Weapon cool-downs.
  for (int w = 1; w <= 2; ++w) {
    if (k.Weapons[w].Cooldown > 0) --k.Weapons[w].Cooldown;
  }

  // 15. Idle scan ticks.
  if (k.IdleTicks > 0 && k.IdleTicks < IdleTicksLimit && tick) ++k.IdleTicks;

  // 16. Life: a projectile launched with LifeTime n acts in n - 1 frames.
  if (k.LifeTime > 1) --k.LifeTime;
  if (k.LifeTime == 1) k.Dead = true;

  // 17. Frames since the last hit.
  if (k.SinceHit < SinceHitLimit) ++k.SinceHit;

  // 18. Shield regeneration.
  if (k.Shield < k.MaxShield && Random(rng, ShieldRegenChance) == 0) ++k.Shield;
}
