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
};

void D2DReset(Dreh2D& d);
void D2DAllocate(Dreh2D& d);
void D2DRelease(Dreh2D& d);

// Loads one .ep file as picture number n.
void D2DLoadPicture(Dreh2D& d, const Dos& dos, const std::string& fileName, int n);

// Reads "ep\dir.dat" and loads every picture it names, logging each to the start log.
void D2DLoadDirectory(Dreh2D& d, const Dos& dos, LogModule& logs, const std::string& startLog);

// Draws picture number picture turned by angle degrees with its centre at (x, y).
void D2DDrawRotated(const Dreh2D& d, const Tables& t, const Clip& clip, double x, double y,
                    int angle, int picture, int16_t& spanX, int16_t& spanY, Page& page);
