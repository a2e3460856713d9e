// The world update, with the explosion and marker tables beside the craft table.
#pragma once

#include <array>
#include <cstdint>

#include "battle/craft.h"
#include "math/random.h"
#include "math/tables.h"

constexpr int MaxExplosions = 100;
constexpr int MaxMarkers = 30;

struct Explosion {
  int32_t X = 0;
  int32_t Y = 0;
  uint16_t FramesLeft = 0;
  uint16_t Kind = 0;  // 1 small (a projectile), 2 large (a ship)
  uint16_t Width = 5;
  uint16_t Height = 5;

  bool operator==(const Explosion&) const = default;
};

struct Marker {
  uint8_t Colour = 0;
  uint8_t HalfWidth = 0;
  uint8_t HalfHeight = 0;
  uint16_t FramesLeft = 0;
  int32_t X = 0;
  int32_t Y = 0;
  bool InWorld = true;

  bool operator==(const Marker&) const = default;
};

struct ExplosionTable {
  std::array<Explosion, MaxExplosions + 1> Explosions{};  // entries 1..100
  uint16_t ExplosionCount = 0;
};

struct MarkerTable {
  std::array<Marker, MaxMarkers + 1> Markers{};  // entries 1..30
  uint16_t MarkerCount = 0;
};

constexpr uint8_t CameraFree = 1;
constexpr uint8_t CameraFollow = 2;

// Everything the battle simulation owns.
struct World {
  CraftTable crafts;
  ExplosionTable explosions;
  MarkerTable markers;
  uint8_t CameraMode = CameraFree;
  uint16_t CameraCraft = 0;
};

// One frame of the battle.
void UpdateWorld(World& w, RandomGen& rng, const Tables& t);

void AddExplosion(ExplosionTable& e, int32_t x, int32_t y, uint8_t kind);
void AddMarker(MarkerTable& m, double x, double y, uint8_t colour, uint8_t halfWidth,
               uint8_t halfHeight, bool inWorld);
void ClearMarkers(MarkerTable& m);
