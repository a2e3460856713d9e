#include "battle/world.h"

#include "math/round.h"

// TODO(battle issue): the world update.
void UpdateWorld(World&, RandomGen&, const Tables&) {}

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

void ClearMarkers(MarkerTable& m) { m.MarkerCount = 0; }
