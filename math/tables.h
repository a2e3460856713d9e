// The sine and cosine of every whole degree 0..360.
//
// Every heading turns into a direction by lookup in these two tables: motion,
// steering, the rotated pictures, the orders' spread and the followed view.
#pragma once

#include <array>
#include <cstdint>

constexpr double Pi = 3.14159265358979324;

struct Tables {
  std::array<double, 361> SinTable{};
  std::array<double, 361> CosTable{};
  // The two tables side by side for the sum d of two angles 0..360: entry d
  // holds the sine and the cosine of d, or of d - 360 above 360. Filled with
  // them by InitSinTable and InitCosTable; the rotated drawing reads it.
  alignas(16) std::array<std::array<double, 2>, 721> SinCosTable{};
  bool SinBuilt = false;
  bool CosBuilt = false;
};

// The table index of a whole number of degrees. Headings stay within 0..360
// and offset angles within 0..359, so these pass as they are; anything else is
// taken round the circle into 0..359, so that a bad value can never read
// outside the tables.
int TableIndex(int64_t degrees);

// A heading rounded to the nearest whole degree (halves away from zero), as a
// table index.
int HeadingIndex(double heading);

// x * pi / 180, the product formed first.
double DegToRad(double x);

// Fill the tables; true when the table is complete. Entry i is the nearest
// double to the exact sine (cosine) of i degrees, the same on every machine:
// no C library's sine is asked.
bool InitSinTable(Tables& t);
bool InitCosTable(Tables& t);
