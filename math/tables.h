// The sine and cosine of every whole degree 0..360.
//
// Every heading turns into a direction by lookup in these two tables: motion,
// steering, the rotated pictures, the orders' spread and the followed view.
#pragma once

#include <array>

constexpr double Pi = 3.14159265358979324;

struct Tables {
  std::array<double, 361> SinTable{};
  std::array<double, 361> CosTable{};
  bool SinBuilt = false;
  bool CosBuilt = false;
};

// x * pi / 180, the product formed first.
double DegToRad(double x);

// Fill the tables; true when the table is complete.
bool InitSinTable(Tables& t);
bool InitCosTable(Tables& t);
