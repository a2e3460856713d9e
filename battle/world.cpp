#include "battle/world.h"

#include "battle/behaviour.h"
#include "battle/weapons.h"
#include "math/round.h"

namespace {

// Removes dead craft i: its explosion, the gap closed, and every stored craft
// index renumbered. The craft behind it now sits at i.
void RemoveCraft(World& w, int i) {
  CraftTable& table = w.crafts;
  const Craft& dead = table[i];
  const int32_t px = Low32(RoundAway(dead.X));
  const int32_t py = Low32(RoundAway(dead.Y));
  if (!IsProjectile(dead)) {
    AddExplosion(w.explosions, px, py, 2);
  } else if (dead.Weapons[1].Type != Beam && dead.Weapons[1].Type != Bolt) {
    AddExplosion(w.explosions, px, py, 1);  // missiles and torpedoes
  }

  const int oldCount = table.CraftCount;
  for (int j = i; j < oldCount; ++j)
    table[j] = table[j + 1];
  table.CraftCount = static_cast<uint16_t>(oldCount - 1);

  for (int j = 1; j <= table.CraftCount; ++j) {
    Craft& k = table[j];
    if (k.Target == i)
      DropTarget(k);
    else if (k.Target > i)
      --k.Target;
    // The saved order becomes the already renumbered current order.
    if (k.SavedTarget == i)
      SaveOrder(k);
    else if (k.SavedTarget > i)
      --k.SavedTarget;
    k.Slot = static_cast<uint16_t>(j);
  }

  if (w.CameraCraft == i)
    w.CameraMode = CameraFree;
  else if (w.CameraCraft > i)
    --w.CameraCraft;
}

void RemoveFinishedExplosions(ExplosionTable& e) {
  int i = 1;
  while (i <= e.ExplosionCount) {
    if (e.Explosions[i].FramesLeft != 0) {
      ++i;
      continue;
    }
    for (int j = i; j < e.ExplosionCount; ++j)
      e.Explosions[j] = e.Explosions[j + 1];
    e.ExplosionCount = static_cast<uint16_t>(e.ExplosionCount - 1);
  }
}

void RemoveFinishedMarkers(MarkerTable& m) {
  int i = 1;
  while (i <= m.MarkerCount) {
    if (m.Markers[i].FramesLeft != 0) {
      ++i;
      continue;
    }
    for (int j = i; j < m.MarkerCount; ++j)
      m.Markers[j] = m.Markers[j + 1];
    m.MarkerCount = static_cast<uint16_t>(m.MarkerCount - 1);
  }
}

}  // namespace

void UpdateWorld(World& w, RandomGen& rng, const Tables& t) {
  CraftTable& table = w.crafts;

  // 1. What died in the last frame goes, each with its explosion.
  int i = 1;
  while (i <= table.CraftCount) {
    if (table[i].Dead)
      RemoveCraft(w, i);  // examine i again: it holds the next craft
    else
      ++i;
  }

  // 2, 3. Finished explosions and markers go.
  RemoveFinishedExplosions(w.explosions);
  RemoveFinishedMarkers(w.markers);

  // 4. The crafts act. Projectiles launched now lie above n and wait a frame.
  const int n = table.CraftCount;
  for (int c = 1; c <= n; ++c)
    UpdateCraft(table, c, rng, t);

  // 5, 6. Markers and explosions age.
  for (int m = 1; m <= w.markers.MarkerCount; ++m) {
    Marker& k = w.markers.Markers[m];
    if (k.FramesLeft > 0) --k.FramesLeft;
  }
  for (int e = 1; e <= w.explosions.ExplosionCount; ++e) {
    Explosion& k = w.explosions.Explosions[e];
    if (k.FramesLeft > 0) --k.FramesLeft;
  }

  // 7. The hits of this frame, new projectiles included.
  ResolveHits(table);

  // 8. The view stops following a craft that has died.
  if (w.CameraMode == CameraFollow && w.CameraCraft >= 1 && w.CameraCraft <= table.CraftCount &&
      table[w.CameraCraft].Dead)
    w.CameraMode = CameraFree;
}

void AddExplosion(ExplosionTable& e, int32_t x, int32_t y, uint8_t kind) {
  if (e.ExplosionCount == MaxExplosions) return;
  e.ExplosionCount = static_cast<uint16_t>(e.ExplosionCount + 1);
  Explosion& x1 = e.Explosions[e.ExplosionCount];
  x1.X = x;
  x1.Y = y;
  x1.Kind = kind;
  x1.Width = 5;
  x1.Height = 5;
  x1.FramesLeft = kind == 1 ? 7 : 14;
}

void AddMarker(MarkerTable& m, double x, double y, uint8_t colour, uint8_t halfWidth,
               uint8_t halfHeight, bool inWorld) {
  if (m.MarkerCount == MaxMarkers) return;
  m.MarkerCount = static_cast<uint16_t>(m.MarkerCount + 1);
  Marker& k = m.Markers[m.MarkerCount];
  k.X = Low32(RoundAway(x));
  k.Y = Low32(RoundAway(y));
  k.Colour = colour;
  k.FramesLeft = 20;
  k.InWorld = inWorld;
  k.HalfWidth = halfWidth;
  k.HalfHeight = halfHeight;
}

void ClearMarkers(MarkerTable& m) {
  m.MarkerCount = 0;
}
