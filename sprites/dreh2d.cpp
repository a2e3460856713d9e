#include "sprites/dreh2d.h"

#include <bit>
#include <cfloat>
#include <cmath>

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

// A point's angle in degrees lies in 0..360 (AngleOf gives 0..2 pi). Whole
// turning angles 0..360 keep the sum below 1024, where a double is exact to
// 2^-43, so adding the turning angle moves the sum by at most 2^-44 off the
// exact value. A fraction farther than this margin from one half therefore
// rounds the same way before and after the addition, and
// nearest(degrees + Angle) = nearest(degrees) + Angle. Angles nearer to a half
// degree than the margin, exact halves among them, take the long way.
constexpr double kHalfDegreeMargin = 0x1p-30;

int16_t WholeDegree(double radians) {
  const double degrees = RadToDeg(radians);
  if (!(degrees >= 0.0 && degrees < 360.5)) return D2DNoDegree;
  const double fraction = degrees - std::floor(degrees);  // exact
  if (std::fabs(fraction - 0.5) <= kHalfDegreeMargin) return D2DNoDegree;
  return static_cast<int16_t>(RoundEven(degrees));
}

// The drawing's quick rounding works on positions within 2^50 of the origin:
// with a radius below 2^40 every turned point stays below 2^51.
constexpr double kQuickPositionLimit = 0x1p50;
constexpr double kQuickRadiusLimit = 0x1p40;

// Low16(RoundEven(v)) for |v| < 2^51. v + 1.5 * 2^52 lies in 2^52..2^53,
// where the doubles are exactly the whole numbers, so the addition itself
// rounds v to the nearest whole number, an exact half to the even one (the
// rounding mode the game never leaves); the low bits of the sum's mantissa
// then hold that number in two's complement.
int16_t Low16NearestEven(double v) {
  const auto bits = std::bit_cast<uint64_t>(v + 0x1.8p52);
  return static_cast<int16_t>(static_cast<uint16_t>(bits));
}

// Doubles are evaluated in double precision (SSE, not the x87's extended
// registers): only then is the quick rounding the same as RoundEven.
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
constexpr bool kQuickRounding = true;
#else
constexpr bool kQuickRounding = false;
#endif

struct Spans {
  int16_t minX, maxX, minY, maxY;
};

// Every point of the picture from the stores, as the algorithm reads: any
// angle, any position.
void DrawFromStores(const Dreh2D& d, const Tables& t, const Clip& clip, double x, double y,
                    int angle, int picture, Spans& s, Page& page) {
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
      if (px < s.minX) s.minX = px;
      if (py < s.minY) s.minY = py;
      if (px > s.maxX) s.maxX = px;
      if (py > s.maxY) s.maxY = py;
    }
  }
}

// The prepared list: only the visible points, Angle in 0..360 and |x|, |y| up
// to 2^50. Same pixels in the same order and the same spans as DrawFromStores.
void DrawPrepared(const Dreh2D& d, const Tables& t, const Clip& clip, double x, double y, int angle,
                  int picture, Spans& s, Page& page) {
  const D2DDrawPoint* p = d.DrawPoints->data() + (*d.PictureStart)[picture];
  const D2DDrawPoint* const end = p + (*d.DrawLists)[picture].Count;
  const double* const sinTable = t.SinTable.data();
  const double* const cosTable = t.CosTable.data();
  int16_t minX = s.minX;
  int16_t maxX = s.maxX;
  int16_t minY = s.minY;
  int16_t maxY = s.maxY;
  for (; p != end; ++p) {
    int a = 0;
    if (p->Degree != D2DNoDegree) {
      a = p->Degree + angle;
      if (a > 360) a -= 360;
    } else {
      int64_t deg = RoundEven(RadToDeg((*d.PointAngle)[p->Point]) + angle);
      if (deg > 360) deg -= 360;
      a = TableIndex(deg);
    }
    const int16_t px = Low16NearestEven(x + sinTable[a] * p->Radius);
    const int16_t py = Low16NearestEven(y + cosTable[a] * p->Radius);
    PutPixel(clip, static_cast<uint16_t>(px), static_cast<uint16_t>(py), p->Colour, page);
    if (px < minX) minX = px;
    if (py < minY) minY = py;
    if (px > maxX) maxX = px;
    if (py > maxY) maxY = py;
  }
  s = Spans{minX, maxX, minY, maxY};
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
  d.DrawPoints = std::make_unique<std::array<D2DDrawPoint, MaxPicturePoints>>();
  d.DrawLists = std::make_unique<std::array<D2DDrawList, MaxPictures + 1>>();
}

void D2DRelease(Dreh2D& d) {
  d.PointColour.reset();
  d.PointRadius.reset();
  d.PointAngle.reset();
  d.PictureStart.reset();
  d.PictureMaxX.reset();
  d.PictureMaxY.reset();
  d.DrawPoints.reset();
  d.DrawLists.reset();
}

void D2DPrepareDrawing(Dreh2D& d, int n) {
  if (n < 1 || n > MaxPictures) return;
  D2DDrawList& list = (*d.DrawLists)[n];
  list = D2DDrawList{};
  const int start = (*d.PictureStart)[n];
  const int count = ((*d.PictureMaxX)[n] + 1) * ((*d.PictureMaxY)[n] + 1);
  if (start + count > MaxPicturePoints) return;  // drawn from the stores, as far as they go
  D2DDrawPoint* out = d.DrawPoints->data() + start;
  int visible = 0;
  for (int i = start; i < start + count; ++i) {
    const uint8_t colour = (*d.PointColour)[i];
    if (colour == 0) continue;  // draws nothing and leaves the spans alone
    const double r = (*d.PointRadius)[i];
    if (!(r >= 0.0 && r < kQuickRadiusLimit)) return;
    out[visible++] =
        D2DDrawPoint{r, static_cast<uint16_t>(i), WholeDegree((*d.PointAngle)[i]), colour};
  }
  list.Count = static_cast<uint16_t>(visible);
  list.Ready = true;
}

void D2DLoadPicture(Dreh2D& d, const Dos& dos, const std::string& fileName, int n) {
  constexpr uint32_t place = FaultPlace(kDreh2DUnit, 0x0100);
  if (n < 1 || n > MaxPictures) {
    throw CapacityStop{"Too many pictures for " + fileName + ": the store holds " +
                       NumberText(MaxPictures)};
  }
  (*d.DrawLists)[n].Ready = false;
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

  // The new points may lie where an earlier picture's were (after a reset):
  // that picture is then drawn from what the stores hold now.
  const int start = d.NextFreePoint;
  for (int m = 1; m <= MaxPictures; ++m) {
    D2DDrawList& other = (*d.DrawLists)[m];
    if (!other.Ready) continue;
    const int otherStart = (*d.PictureStart)[m];
    const int otherCount = ((*d.PictureMaxX)[m] + 1) * ((*d.PictureMaxY)[m] + 1);
    if (otherStart < start + points && start < otherStart + otherCount) other.Ready = false;
  }

  const double cx = maxX / 2.0;
  const double cy = maxY / 2.0;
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
  D2DPrepareDrawing(d, n);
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
  const int16_t cx = Low16(RoundEven(x));
  const int16_t cy = Low16(RoundEven(y));
  Spans s{cx, cx, cy, cy};
  if (picture >= 1 && picture <= MaxPictures) {
    const bool quick = kQuickRounding && (*d.DrawLists)[picture].Ready && angle >= 0 &&
                       angle <= 360 && x >= -kQuickPositionLimit && x <= kQuickPositionLimit &&
                       y >= -kQuickPositionLimit && y <= kQuickPositionLimit;
    if (quick)
      DrawPrepared(d, t, clip, x, y, angle, picture, s, page);
    else
      DrawFromStores(d, t, clip, x, y, angle, picture, s, page);
  }
  spanX = Low16(s.maxX - s.minX);
  spanY = Low16(s.maxY - s.minY);
}
