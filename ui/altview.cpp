#include "ui/altview.h"

#include <algorithm>

#include "draw/crafts.h"
#include "draw/markers.h"
#include "lib/lines.h"
#include "math/round.h"
#include "shell/game.h"
#include "ui/orders.h"

namespace {

constexpr uint8_t KeyScaleUp = 0x49;    // Page Up, or "I": the map shrinks
constexpr uint8_t KeyScaleDown = 0x51;  // Page Down, or "Q": the map grows
constexpr int16_t MapCentreY = 100;

struct MapPoint {
  int16_t X;
  int16_t Y;
};

// The map position of a world point: scaled down around the world origin,
// which lies at (cx, 100).
MapPoint MapPosition(double x, double y, int16_t cx, uint16_t scale) {
  return {Low16(cx + RoundAway(x / scale)), Low16(RoundAway(y / scale) + MapCentreY)};
}

}  // namespace

void AltView(Game& g) {
  Page& page = g.BackPage();
  const Clip& clip = g.vga.clip;
  CraftTable& crafts = g.world.crafts;
  uint16_t& scale = g.alt.MapScale;
  const int16_t cx = static_cast<int16_t>(clip.ClipRight / 2);
  const int16_t mx = MouseX(g.mouse);
  const int16_t my = MouseY(g.mouse);

  // Every craft but the beams, one pixel each.
  for (int i = 1; i <= crafts.CraftCount; ++i) {
    const Craft& c = crafts[i];
    if (IsProjectile(c) && c.Weapons[1].Type == Beam) continue;
    MapPoint p = MapPosition(c.X, c.Y, cx, scale);
    PutPixel(clip, static_cast<uint16_t>(p.X), static_cast<uint16_t>(p.Y), SideColour(c.Side),
             page);
  }

  // The command view's area.
  const int32_t s = scale;
  const int16_t l = Low16(cx + g.view.ViewX / s);
  const int16_t t = Low16(g.view.ViewY / s + MapCentreY);
  const int16_t r = Low16(cx + (int64_t{g.view.ViewX} + BattleViewRight + 1) / s);
  const int16_t b = Low16((int64_t{g.view.ViewY} + ScreenHeight) / s + MapCentreY);
  DrawLine(clip, l, t, l, b, 8, page);
  DrawLine(clip, l, t, r, t, 8, page);
  DrawLine(clip, r, t, r, b, 8, page);
  DrawLine(clip, l, b, r, b, 8, page);

  // Holding the left button brings the world point under the mouse to the
  // middle of the battle view; over the panel the mouse counts as the view's last column.
  if (g.mouseState.Left.Down) {
    const int32_t col = std::min<int32_t>(mx, BattleViewRight);
    g.view.ViewX = (col - cx) * s - cx;
    g.view.ViewY = (my - MapCentreY) * s - MapCentreY;
  }

  if (g.mouseState.Right.Pressed) {
    MapMoveOrder(g.orders, g.world, Low16((mx - cx) * s), Low16((my - MapCentreY) * s), mx, my,
                 g.tables, g.rng);
  }

  // A ship that dies while the map is shown flashes a small crosshair.
  for (int i = 1; i <= crafts.CraftCount; ++i) {
    const Craft& c = crafts[i];
    if (IsProjectile(c) || !c.Dead) continue;
    MapPoint p = MapPosition(c.X, c.Y, cx, scale);
    AddMarker(g.world.markers, p.X, p.Y, SideColour(c.Side), 3, 3, false);
  }

  MarkerTable& markers = g.world.markers;
  for (int i = 1; i <= markers.MarkerCount; ++i) {
    DrawMarker(page, markers.Markers[i], clip, g.view);
  }

  if (g.input.Key == KeyScaleUp && scale < MaxMapScale) ++scale;
  if (g.input.Key == KeyScaleDown && scale > MinMapScale) --scale;
}
