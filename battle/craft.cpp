/*
 * Sets up crafts in the table and copies orders between their current and saved fields. An order
 * is the mode, target, goal and offsets; saving it lets a craft break off to fight and resume
 * later. InitCraft leaves CraftCount alone and sets Slot to 0, so a caller that appends must count
 * the craft first and number it afterwards, as AddShip does.
 */
#include "battle/craft.h"

#include "math/round.h"

void InitCraft(CraftTable& table, const Tables& tables, int c, double x, double y, double heading) {
  Craft& k = table[c];
  k.X = x;
  k.Y = y;
  k.Heading = heading;
  k.Width = 3;
  k.Height = 3;
  k.Shield = 100;
  k.Hull = 100;
  k.Weapons[1].Cooldown = 0;
  k.Weapons[2].Cooldown = 0;
  k.Target = 0;
  k.OffsetAngle = 0;
  k.OffsetDistance = 0;
  int r = HeadingIndex(k.Heading);
  k.GoalX = k.X + tables.SinTable[r];
  k.GoalY = k.Y - tables.CosTable[r];
  k.GoalDistance = 0.0;
  k.GoalBearing = 0.0;
  k.Selected = CraftNotSelected;
  k.Group = 255;
  k.Speed = 0.0;
  k.MaxSpeed = 3.0;
  k.TurnRate = 4.0;
  k.Side = 0;
  // Comes after the target, offsets and goal are set, because SetMode copies them into the saved
  // order.
  SetMode(table, ModeHold, c);
  k.Slot = 0;
  k.Dead = false;
  k.LifeTime = 0;
  k.IdleTicks = 1;
  k.MaxHull = k.Hull;
  k.MaxShield = k.Shield;
  k.SinceHit = 100;
}

void AddShip(CraftTable& table, const Tables& tables, double x, double y, double heading,
             uint8_t side, uint16_t shield, uint16_t hull, int16_t kind) {
  if (table.CraftCount == MaxCrafts) return;
  table.CraftCount = static_cast<uint16_t>(table.CraftCount + 1);
  int c = table.CraftCount;
  InitCraft(table, tables, c, x, y, heading);
  Craft& k = table[c];
  k.Slot = static_cast<uint16_t>(c);
  k.Kind = kind;
  k.Side = side;
  k.Hull = hull;
  k.Shield = shield;
  k.LifeTime = 0;
}

void SetMode(CraftTable& table, uint8_t mode, int c) {
  Craft& k = table[c];
  k.Mode = mode;
  SaveOrder(k);
  // With the saved target cleared below, a later RestoreOrder leaves the craft holding where its
  // target stood at this moment.
  if (k.Target != 0) {
    k.SavedGoalX = table[k.Target].X;
    k.SavedGoalY = table[k.Target].Y;
  }
  k.SavedTarget = 0;
  k.SavedMode = ModeHold;
}

void SaveOrder(Craft& c) {
  c.SavedTarget = c.Target;
  c.SavedOffsetAngle = c.OffsetAngle;
  c.SavedOffsetDistance = c.OffsetDistance;
  c.SavedGoalX = c.GoalX;
  c.SavedGoalY = c.GoalY;
  c.SavedMode = c.Mode;
}

void RestoreOrder(Craft& c) {
  c.Target = c.SavedTarget;
  c.OffsetAngle = c.SavedOffsetAngle;
  c.OffsetDistance = c.SavedOffsetDistance;
  c.GoalX = c.SavedGoalX;
  c.GoalY = c.SavedGoalY;
  c.Mode = c.SavedMode;
}

void DropTarget(Craft& c) {
  // A holder gets 4, which fails the IdleTicks < 3 test in UpdateCraft, so it fires at the next
  // enemy it finds without chasing it.
  if (c.Mode == ModeAttack || c.Mode == ModeMove)
    c.IdleTicks = 1;
  else if (c.Mode == ModeHold)
    c.IdleTicks = 4;
  c.Target = 0;
}
