#include "sprites/dreh2d.h"

#include "lib/keyboard.h"
#include "math/angles.h"
#include "math/round.h"

namespace {

constexpr uint16_t kDreh2DUnit = 0x0005;

// A whole-degree table index; an angle outside 0..360 is brought back into the circle.
int TableIndex(int64_t d) {
  if (d >= 0 && d <= 360) return static_cast<int>(d);
  return static_cast<int>(((d % 360) + 360) % 360);
}

}  // namespace

void D2DReset(Dreh2D& d) {
  d.NextFreePoint = 0;
}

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

void D2DLoadPicture(Dreh2D& d, const Dos& dos, const std::string& fileName, int n) {
  constexpr uint32_t place = FaultPlace(kDreh2DUnit, 0x0100);
  if (n < 1 || n > MaxPictures) {
    throw CapacityStop{"Too many pictures for " + fileName + ": the store holds " +
                       NumberText(MaxPictures)};
  }
  (*d.PictureStart)[n] = d.NextFreePoint;
  ByteFile f;
  dos.OpenRead(fileName, f, place);
  dos.Skip(f, 10, place);
  const uint16_t maxX = dos.ReadWord(f, place);
  const uint16_t maxY = dos.ReadWord(f, place);
  (*d.PictureMaxX)[n] = maxX;
  (*d.PictureMaxY)[n] = maxY;

  // The points of all pictures share one store; a picture that does not fit
  // stops the start-up before anything is written past its end.
  const int64_t points = (int64_t{maxX} + 1) * (int64_t{maxY} + 1);
  if (d.NextFreePoint + points > MaxPicturePoints) {
    throw CapacityStop{"Too many picture points in " + fileName + ": the store holds " +
                       NumberText(MaxPicturePoints)};
  }

  const double cx = maxX / 2.0;
  const double cy = maxY / 2.0;
  const int start = d.NextFreePoint;
  for (int y = 0; y <= maxY; ++y) {
    for (int x = 0; x <= maxX; ++x) {
      const int i = (maxX + 1) * y + x + start;
      (*d.PointColour)[i] = dos.ReadByte(f, place);
      double r = Distance(x, y, cx, cy);
      if (r == 0.0) r = 0.000001;  // the centre pixel
      (*d.PointRadius)[i] = r;
      // r is never below |cx - x| or |cy - y|, so both quotients stay within -1..1.
      (*d.PointAngle)[i] = AngleOf(UnitQuotient((cx - x) / r), UnitQuotient((cy - y) / r));
    }
  }
  d.NextFreePoint = static_cast<uint16_t>(start + points);
  dos.Close(f);
}

void D2DLoadDirectory(Dreh2D& d, const Dos& dos, LogModule& logs, const std::string& startLog) {
  constexpr uint32_t place = FaultPlace(kDreh2DUnit, 0x0200);
  d.PictureCount = 0;
  TextFile list;
  dos.OpenText("ep\\dir.dat", list, place);
  do {
    const int number = d.PictureCount + 1;
    d.PictureCount = static_cast<uint8_t>(number);
    const std::string name = dos.ReadLine(list);
    LogLine(logs, dos, "    " + NumberText(number) + ": ep\\" + name + "...", startLog);
    if (number > MaxPictures) {
      throw CapacityStop{"Too many pictures in ep\\dir.dat: the store holds " +
                         NumberText(MaxPictures)};
    }
    D2DLoadPicture(d, dos, ("ep\\" + name).substr(0, 255), number);
  } while (!dos.Eof(list));
  dos.Close(list);
}

void D2DDrawRotated(const Dreh2D& d, const Tables& t, const Clip& clip, double x, double y,
                    int angle, int picture, int16_t& spanX, int16_t& spanY, Page& page) {
  int16_t minX = Low16(RoundEven(x));
  int16_t maxX = minX;
  int16_t minY = Low16(RoundEven(y));
  int16_t maxY = minY;
  if (picture >= 1 && picture <= MaxPictures) {
    const auto& colour = *d.PointColour;
    const auto& radius = *d.PointRadius;
    const auto& pointAngle = *d.PointAngle;
    int i = (*d.PictureStart)[picture];
    const int count = ((*d.PictureMaxX)[picture] + 1) * ((*d.PictureMaxY)[picture] + 1);
    const int end = i + count <= MaxPicturePoints ? i + count : MaxPicturePoints;
    for (; i < end; ++i) {
      int64_t deg = RoundEven(RadToDeg(pointAngle[i]) + angle);
      if (deg > 360) deg -= 360;
      const int a = TableIndex(deg);
      const int16_t px = Low16(RoundEven(x + t.SinTable[a] * radius[i]));
      const int16_t py = Low16(RoundEven(y + t.CosTable[a] * radius[i]));
      if (colour[i] != 0) {
        PutPixel(clip, static_cast<uint16_t>(px), static_cast<uint16_t>(py), colour[i], page);
        if (px < minX) minX = px;
        if (py < minY) minY = py;
        if (px > maxX) maxX = px;
        if (py > maxY) maxY = py;
      }
    }
  }
  spanX = Low16(maxX - minX);
  spanY = Low16(maxY - minY);
}
