#include "math/tables.h"

#include <cmath>

double DegToRad(double x) {
  return x * Pi / 180.0;
}

bool InitSinTable(Tables& t) {
  for (int i = 0; i <= 360; ++i)
    t.SinTable[i] = std::sin(DegToRad(i));
  t.SinBuilt = true;
  return true;
}

bool InitCosTable(Tables& t) {
  for (int i = 0; i <= 360; ++i)
    t.CosTable[i] = std::cos(DegToRad(i));
  t.CosBuilt = true;
  return true;
}
