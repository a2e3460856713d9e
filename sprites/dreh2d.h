// Dreh2D: the rotatable ship pictures.
//
// Every pixel of a loaded picture becomes a point with its colour, its
// distance from the picture's centre and its polar angle about it, so that a
// picture can be drawn at any whole-degree angle by table lookup.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lib/gl_vgr.h"
#include "math/tables.h"
#include "shell/dos.h"
#include "shell/gl_log.h"

constexpr int MaxPicturePoints = 10001;  // points 0..10000
constexpr int MaxPictures = 50;          // pictures 1..50

// One non-transparent point as the drawing takes it. The loader works these
// out once per picture from the six stores, so that the drawing neither visits
// the transparent points nor turns a radian angle into degrees per point.
struct D2DDrawPoint {
  alignas(16) std::array<double, 2> Radius{};  // twice, once for x and once for y
  uint16_t Point = 0;                          // the point's index in the stores
  // The point's angle in whole degrees, rounded half to even, when that
  // settles the table index at every turning angle 0..360 (Degree + Angle,
  // less 360 above 360); D2DNoDegree when the angle lies so close to a half
  // degree that the index is worked out from PointAngle at each drawing.
  int16_t Degree = 0;
  uint8_t Colour = 0;
};
constexpr int16_t D2DNoDegree = -1;

// The drawing list of one picture: Count points from DrawPoints[PictureStart].
struct D2DDrawList {
  uint16_t Count = 0;
  bool Ready = false;        // false: the picture is drawn from the stores themselves
  bool AnyNoDegree = false;  // some point has D2DNoDegree
  bool Turned = false;       // the picture's Turnings are worked out
};

// The turning angles 0..360.
constexpr int D2DAngles = 361;

// A prepared picture turned by one angle, for a centre on a whole pixel: when
// every point's turned offset (the product of radius and sine, and of radius
// and cosine) lies far enough from a half, or exactly on one, the point's
// pixel is the centre plus that offset rounded, the rounding of a half
// depending only on whether the centre's x (or y) is even. What the points
// leave on the page is then a stamp: on each pixel the colour of the last
// point there, row by row in pieces of 16 pixels.
//
// The stamp in Stamps from Stamp: for each of its Pieces the row's and the
// first column's offset from the centre as two signed bytes, then the 16
// colours of each piece, 0 where no point lies.
struct D2DTurning {
  bool Whole = false;  // false: this angle is drawn by turning every point
  int8_t MinX = 0;     // the least and greatest offsets of the points
  int8_t MaxX = 0;
  int8_t MinY = 0;
  int8_t MaxY = 0;
  uint16_t Pieces = 0;
  uint32_t Stamp = 0;
};
// The turnings of one angle for a centre whose x is even or odd (bit 0) and
// whose y is even or odd (bit 1).
using D2DTurnings = std::array<D2DTurning, 4>;
// Pictures of at most this many points, all within this distance of the
// centre, are turned ahead while the stamps' store has room.
constexpr int D2DTurnedPointLimit = 2000;
constexpr double D2DTurnedRadiusLimit = 99.0;
// The stamps' store, with room to read 32 bytes past its last stamp.
constexpr uint32_t D2DStampBytes = 8u << 20;

// Room for working out a picture's stamps: a grid of 199 x 199 pixels around
// the centre, holding a colour or 0 for none, left empty after each stamp;
// the pieces of one stamp; the offsets of the points at one angle.
struct D2DStampWork {
  static constexpr int Reach = 99;  // |offset| <= 99 below D2DTurnedRadiusLimit
  static constexpr int Side = 2 * Reach + 1;
  std::array<uint8_t, Side * Side> Grid{};
  std::array<uint8_t, 2 * D2DTurnedPointLimit> Rows{};
  std::array<uint8_t, 16 * D2DTurnedPointLimit> Colours{};
  std::array<int, D2DTurnedPointLimit> X{}, Y{}, HalfX{}, HalfY{}, Dx{}, Dy{};
};

struct Dreh2D {
  // The six stores, obtained by D2DAllocate.
  std::unique_ptr<std::array<uint8_t, MaxPicturePoints>> PointColour;
  std::unique_ptr<std::array<double, MaxPicturePoints>> PointRadius;
  std::unique_ptr<std::array<double, MaxPicturePoints>> PointAngle;
  std::unique_ptr<std::array<uint16_t, MaxPictures + 1>> PictureStart;
  std::unique_ptr<std::array<uint16_t, MaxPictures + 1>> PictureMaxX;
  std::unique_ptr<std::array<uint16_t, MaxPictures + 1>> PictureMaxY;
  uint16_t NextFreePoint = 0;
  uint8_t PictureCount = 0;

  // Worked out from the stores by D2DPrepareDrawing; allocated with them.
  std::unique_ptr<std::array<D2DDrawPoint, MaxPicturePoints>> DrawPoints;
  std::unique_ptr<std::array<D2DDrawList, MaxPictures + 1>> DrawLists;
  // Each turned picture at every angle, and the stamps, StampsUsed bytes of them.
  std::unique_ptr<std::array<std::array<D2DTurnings, D2DAngles>, MaxPictures + 1>> Turnings;
  std::unique_ptr<std::array<uint8_t, D2DStampBytes + 32>> Stamps;
  uint32_t StampsUsed = 0;
  std::unique_ptr<D2DStampWork> StampWork;
};

void D2DReset(Dreh2D& d);
void D2DAllocate(Dreh2D& d);
void D2DRelease(Dreh2D& d);

// Loads one .ep file as picture number n.
void D2DLoadPicture(Dreh2D& d, const Dos& dos, const std::string& fileName, int n);

// Works out picture n's drawing list from the stores. D2DLoadPicture does
// this itself; code that changes the stores of a loaded picture directly calls
// it again before drawing.
void D2DPrepareDrawing(Dreh2D& d, int n);

// Reads "ep\dir.dat" and loads every picture it names, logging each to the start log.
void D2DLoadDirectory(Dreh2D& d, const Dos& dos, LogModule& logs, const std::string& startLog);

// Draws picture number picture turned by angle degrees with its centre at (x, y).
void D2DDrawRotated(const Dreh2D& d, const Tables& t, const Clip& clip, double x, double y,
                    int angle, int picture, int16_t& spanX, int16_t& spanY, Page& page);
