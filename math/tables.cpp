#include "math/tables.h"

#include <cmath>

double DegToRad(double x) {
  return x * Pi / 180.0;
}

bool InitSinTable(Tables& t) {
  for (int i = 0; i <= 360; ++i)
    t.SinTable[i] = std::sin(DegToRad(i));
  for (int d = 0; d <= 720; ++d)
    t.SinCosTable[d][0] = t.SinTable[d <= 360 ? d : d - 360];
  t.SinBuilt = true;
  return true;
}

bool InitCosTable(Tables& t) {
  for (int i = 0; i <= 360; ++i)
    t.CosTable[i] = std::cos(DegToRad(i));
  for (int d = 0; d <= 720; ++d)
    t.SinCosTable[d][1] = t.CosTable[d <= 360 ? d : d - 360];
  t.CosBuilt = true;
  return true;
}
