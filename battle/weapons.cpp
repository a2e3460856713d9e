#include "battle/weapons.h"

#include "battle/motion.h"
#include "math/round.h"

const std::array<ProjectileType, 5> ProjectileTable = {{
    {0.0, 0.0, 0, 0, 0, 0},
    {1.0, 0.0, 3, 2, 2, 10},      // Beam: no explosion
    {7.0, 0.0, 30, 4, 4, 8},      // Bolt: no explosion
    {5.0, 7.0, 30, 40, 20, 40},   // Missile: small explosion
    {3.0, 3.0, 200, 0, 75, 100},  // Torpedo: small explosion
}};

namespace {

bool LiveCraft(const CraftTable& table, int i) {
  return i >= 1 && i <= table.CraftCount;
}

// Shield first; the hull takes the blow when the shield is down or the
// projectile ignores shields.
void ApplyDamage(const Craft& p, Craft& t) {
  if (p.Shield == 0 || t.Shield == 0) SubtractClamped(t.Hull, p.Hull);
  SubtractClamped(t.Shield, p.Shield);
  if (t.Hull == 0) t.Dead = true;
}

// The boxes of projectile p and ship t overlap (strictly).
bool BoxesOverlap(const Craft& p, const Craft& t) {
  double halfW = t.Width / 2.0 + p.Width / 2.0;
  double halfH = t.Height / 2.0 + p.Height / 2.0;
  return t.X - halfW < p.X && p.X < t.X + halfW && t.Y - halfH < p.Y && p.Y < t.Y + halfH;
}

}  // namespace

uint16_t LaunchProjectile(CraftTable& table, RandomGen& rng, const Tables& t, double x, double y,
                          double heading, uint8_t side, int16_t target, uint8_t type,
                          uint8_t colour) {
  if (type == NoWeapon) return 0;
  if (type >= ProjectileTable.size()) return 0;  // no mount carries another type
  if (table.CraftCount == MaxCrafts) return 0;
  table.CraftCount = static_cast<uint16_t>(table.CraftCount + 1);
  int index = table.CraftCount;
  InitCraft(table, t, index, x, y, heading);
  Craft& p = table[index];
  const ProjectileType& row = ProjectileTable[type];
  p.Slot = static_cast<uint16_t>(index);
  p.Side = Low8(ProjectileSide(side));
  p.Target = target;
  p.Weapons[1].Type = type;
  p.Kind = static_cast<int16_t>(-type);
  p.Weapons[1].Colour = colour;
  p.Hull = row.HullDamage;
  p.Shield = row.ShieldDamage;
  p.LifeTime = row.LifeTime;
  p.Speed = row.Speed;
  p.TurnRate = row.TurnRate;
  if (type == Beam) {
    p.OffsetDistance = Low16(Random(rng, BeamSpread));
    p.OffsetAngle = Low16(Random(rng, 360));
  }
  p.MaxSpeed = p.Speed;
  // Set directly: the saved order stays the one InitCraft made.
  p.Mode = ModeProjectile;
  p.MaxShield = p.Shield;
  p.MaxHull = p.Hull;
  return row.Cooldown;
}

void FireWeapons(CraftTable& table, int c, RandomGen& rng, const Tables& t) {
  Craft& k = table[c];
  if (k.Target == 0 || !LiveCraft(table, k.Target)) return;
  for (int w = 1; w <= 2; ++w) {
    Weapon& mount = k.Weapons[w];
    // A beam fires in any direction; the others only with the target ahead.
    if (mount.Cooldown == 0 && k.GoalDistance < FireRange &&
        (mount.Type == Beam || TargetAhead(k, 10.0))) {
      mount.Cooldown = LaunchProjectile(table, rng, t, k.X, k.Y, k.Heading, table[k.Target].Side,
                                        k.Target, mount.Type, mount.Colour);
    }
  }
}

void ResolveHits(CraftTable& table) {
  const int n = table.CraftCount;
  for (int i = 1; i <= n; ++i) {
    const Craft& p = table[i];
    if (!IsProjectile(p)) continue;
    if (p.Weapons[1].Type == Beam) {
      // A beam makes no hit test: it burns its target every frame it exists.
      if (p.Target != 0 && LiveCraft(table, p.Target)) {
        Craft& target = table[p.Target];
        target.SinceHit = 0;
        ApplyDamage(p, target);
      }
      continue;
    }
    for (int j = 1; j <= table.CraftCount; ++j) {
      Craft& target = table[j];
      if (ProjectileSide(target.Side) == p.Side && BoxesOverlap(p, target)) {
        table[i].Dead = true;
        ApplyDamage(p, target);
        target.SinceHit = 0;
      }
    }
  }
}

void SubtractClamped(uint16_t& w, uint16_t v) {
  w = v > w ? uint16_t{0} : static_cast<uint16_t>(w - v);
}
