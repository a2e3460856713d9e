#include "sprites/dreh2d.h"

void D2DReset(Dreh2D& d) { d.NextFreePoint = 0; }

void D2DAllocate(Dreh2D& d) {
  d.PointColour = std::make_unique<std::array<uint8_t, MaxPicturePoints>>();
  d.PointRadius = std::make_unique<std::array<double, MaxPicturePoints>>();
  d.PointAngle = std::make_unique<std::array<double, MaxPicturePoints>>();
  d.PictureStart = std::make_unique<std::array<uint16_t, MaxPictures + 1>>();
  d.PictureMaxX = std::make_unique<std::array<uint16_t, MaxPictures + 1>>();
  d.PictureMaxY = std::make_unique<std::array<uint16_t, MaxPictures + 1>>();
}

void D2DRelease(Dreh2D& d) {
  d.PointColour.reset();
  d.PointRadius.reset();
  d.PointAngle.reset();
  d.PictureStart.reset();
  d.PictureMaxX.reset();
  d.PictureMaxY.reset();
}

// TODO(screen issue): the loaders and the rotated drawing.
void D2DLoadPicture(Dreh2D&, const Dos&, const std::string&, int) {}

void D2DLoadDirectory(Dreh2D& d, const Dos&, LogModule&, const std::string&) {
  d.PictureCount = 0;
}

void D2DDrawRotated(const Dreh2D&, const Tables&, const Clip&, double, double, int, int,
                    int16_t& spanX, int16_t& spanY, Page&) {
  spanX = 0;
  spanY = 0;
}
