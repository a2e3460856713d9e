#include "math/tables.h"

#include <cmath>

#include "math/round.h"

int TableIndex(int64_t degrees) {
  if (degrees >= 0 && degrees <= 360) return static_cast<int>(degrees);
  int64_t r = degrees % 360;
  if (r < 0) r += 360;
  return static_cast<int>(r);
}

int HeadingIndex(double heading) {
  return TableIndex(RoundAway(heading));
}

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
