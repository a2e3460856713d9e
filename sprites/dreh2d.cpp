#include "sprites/dreh2d.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "lib/keyboard.h"
#include "math/angles.h"
#include "math/round.h"

namespace {

constexpr uint16_t kDreh2DUnit = 0x0005;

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

// The clip window as two ranges of unsigned differences: (x, y) is inside
// when x - Left <= Width and y - Top <= Height as unsigned numbers, the same
// as PutPixel's four comparisons for its 16-bit unsigned coordinates. An empty
// window gets a Left that no coordinate 0..65535 can reach.
struct Window {
  explicit Window(const Clip& c) {
    if (c.ClipLeft <= c.ClipRight && c.ClipTop <= c.ClipBottom) {
      Left = c.ClipLeft;
      Top = c.ClipTop;
      Width = static_cast<unsigned>(c.ClipRight - c.ClipLeft);
      Height = static_cast<unsigned>(c.ClipBottom - c.ClipTop);
    }
  }
  bool Inside(int x, int y) const {
    return static_cast<unsigned>(x - Left) <= Width && static_cast<unsigned>(y - Top) <= Height;
  }
  int Left = 1 << 20;
  int Top = 0;
  unsigned Width = 0;
  unsigned Height = 0;
};

// The entry of Tables::SinCosTable for a prepared point at the given turning
// angle 0..360: Degree + Angle, the index before the wrap at 360.
int PreparedIndex(const Dreh2D& d, const D2DDrawPoint& p, int angle) {
  if (p.Degree != D2DNoDegree) [[likely]]
    return p.Degree + angle;
  int64_t deg = RoundEven(RadToDeg((*d.PointAngle)[p.Point]) + angle);
  if (deg > 360) deg -= 360;
  return TableIndex(deg);
}

// The sine and cosine tables as InitSinTable and InitCosTable fill them, the
// same values wherever they are built: the turned offsets are worked out from
// these, and drawn only for tables built so.
const Tables& BuiltTables() {
  static const Tables built = [] {
    Tables t;
    InitSinTable(t);
    InitCosTable(t);
    return t;
  }();
  return built;
}

// A point turned with a whole-number centre x: the drawing rounds x + t, with
// t the product of radius and sine, to the nearest whole number (a half to
// the even one). With t = n + f, n the nearest whole number to t and
// |f| <= 1/2, x + t is exactly (x + n) + f, and with |x| <= 32000 and |t| < 99
// the sum's rounding to a double moves it by at most 2^-37. While |f| stays
// within this margin below one half, the rounded double still lies less than
// a half from x + n, so the pixel is x + n for every such centre: n is the
// point's turned offset. An exact half (as radius 3 at a sine of 1/2 gives)
// makes x + t itself a double, a half between x + n and its neighbour
// towards f, and the even one of the two is the pixel: the offset depends on
// whether x is even or odd. A fraction nearer to a half than the margin, but
// not a half, leaves the angle to the long way.
constexpr double kWholeMargin = 0.5 - 0x1p-30;
constexpr double kTurnedPositionLimit = 32000.0;

// A point's turned offset along one axis: n, and -1 or +1 when t is a half
// off n (towards the neighbour), 0 otherwise. False for a fraction too near a half.
bool Offset(double t, int& n, int& half) {
  const int64_t whole = RoundEven(t);
  const double f = t - static_cast<double>(whole);  // exact
  n = static_cast<int>(whole);
  half = f == 0.5 ? 1 : f == -0.5 ? -1 : 0;
  return half != 0 || std::fabs(f) <= kWholeMargin;
}

// The offset for a centre of the given parity (0 even, 1 odd): the nearer
// of n and n + half whose sum with the centre is even.
int OffsetAt(int n, int half, int parity) {
  return half != 0 && ((n + parity) & 1) != 0 ? n + half : n;
}

// The stamp of one turning of a list, from the offsets in w.Dx and w.Dy: the
// points put on the grid, later ones over earlier ones, and the grid's rows
// read out from their first point to their last in pieces of 16 pixels
// (never more pieces than points); into the store when it has room.
D2DTurning MakeStamp(Dreh2D& d, const D2DDrawPoint* points, int count) {
  D2DStampWork& w = *d.StampWork;
  constexpr int kReach = D2DStampWork::Reach;
  constexpr int kSide = D2DStampWork::Side;
  D2DTurning turning{true};
  for (int k = 0; k < count; ++k) {
    const auto dx = static_cast<int8_t>(w.Dx[k]);
    const auto dy = static_cast<int8_t>(w.Dy[k]);
    if (k == 0 || dx < turning.MinX) turning.MinX = dx;
    if (k == 0 || dx > turning.MaxX) turning.MaxX = dx;
    if (k == 0 || dy < turning.MinY) turning.MinY = dy;
    if (k == 0 || dy > turning.MaxY) turning.MaxY = dy;
    w.Grid[static_cast<size_t>((dy + kReach) * kSide + dx + kReach)] = points[k].Colour;
  }
  size_t pieces = 0;
  for (int dy = turning.MinY; dy <= turning.MaxY && count > 0; ++dy) {
    uint8_t* const row = w.Grid.data() + (dy + kReach) * kSide + kReach;
    int first = turning.MinX;
    int last = turning.MaxX;
    while (first <= last && row[first] == 0)
      ++first;
    while (last >= first && row[last] == 0)
      --last;
    for (int dx = first; dx <= last; dx += 16, ++pieces) {
      w.Rows[pieces * 2] = static_cast<uint8_t>(dy);
      w.Rows[pieces * 2 + 1] = static_cast<uint8_t>(dx);
      uint8_t* const colours = w.Colours.data() + pieces * 16;
      const int n16 = std::min(16, last - dx + 1);
      std::memcpy(colours, row + dx, static_cast<size_t>(n16));
      std::fill(colours + n16, colours + 16, uint8_t{0});
    }
    std::fill(row + turning.MinX, row + turning.MaxX + 1, uint8_t{0});
  }
  const size_t bytes = 18 * pieces;
  if (bytes > D2DStampBytes - d.StampsUsed) return D2DTurning{};
  uint8_t* const at = d.Stamps->data() + d.StampsUsed;
  std::memcpy(at, w.Rows.data(), 2 * pieces);
  std::memcpy(at + 2 * pieces, w.Colours.data(), 16 * pieces);
  turning.Pieces = static_cast<uint16_t>(pieces);
  turning.Stamp = d.StampsUsed;
  d.StampsUsed += static_cast<uint32_t>(bytes);
  return turning;
}

// The stamps of every angle of a prepared picture whose points all lie near
// enough to the centre, for each parity of the centre's x and y: one stamp
// for all four when no offset is a half.
void PrepareTurnings(Dreh2D& d, int n) {
  D2DDrawList& list = (*d.DrawLists)[n];
  if (list.Count > D2DTurnedPointLimit) return;
  const int start = (*d.PictureStart)[n];
  const D2DDrawPoint* const points = d.DrawPoints->data() + start;
  for (int k = 0; k < list.Count; ++k) {
    if (!(points[k].Radius[0] < D2DTurnedRadiusLimit)) return;
  }
  const Tables& t = BuiltTables();
  D2DStampWork& w = *d.StampWork;
  for (int angle = 0; angle < D2DAngles; ++angle) {
    auto& turnings = (*d.Turnings)[n][static_cast<size_t>(angle)];
    bool whole = true;
    bool halves = false;
    for (int k = 0; k < list.Count; ++k) {
      const int a = PreparedIndex(d, points[k], angle);
      whole = Offset(t.SinCosTable[a][0] * points[k].Radius[0], w.X[k], w.HalfX[k]) &&
              Offset(t.SinCosTable[a][1] * points[k].Radius[1], w.Y[k], w.HalfY[k]) && whole;
      halves = halves || w.HalfX[k] != 0 || w.HalfY[k] != 0;
    }
    turnings.fill(D2DTurning{});
    if (!whole) continue;
    for (int parity = 0; parity < (halves ? 4 : 1); ++parity) {
      for (int k = 0; k < list.Count; ++k) {
        w.Dx[k] = OffsetAt(w.X[k], w.HalfX[k], parity & 1);
        w.Dy[k] = OffsetAt(w.Y[k], w.HalfY[k], parity >> 1);
      }
      turnings[static_cast<size_t>(parity)] = MakeStamp(d, points, list.Count);
    }
    if (!halves) turnings.fill(turnings[0]);
  }
  list.Turned = true;
}

// The colours of a piece onto the page at dst, those of its first `count`
// pixels that are not 0 (a piece's 0 marks no point). With SSE2 the 16
// bytes go at once, what the page holds rewritten unchanged where the piece
// has none: room is what the page has from dst on.
void PutPiece(uint8_t* dst, const uint8_t* colours, int count, ptrdiff_t room) {
#if defined(__SSE2__)
  if (room >= 16) {
    alignas(16) static constexpr uint8_t kFirst[32] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,    0,    0,
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
    const __m128i fresh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours));
    const __m128i none = _mm_cmpeq_epi8(fresh, _mm_setzero_si128());
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFirst + 16 - count));
    const __m128i put = _mm_andnot_si128(none, first);
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                     _mm_or_si128(_mm_and_si128(put, fresh), _mm_andnot_si128(put, old)));
    return;
  }
#endif
  (void)room;
  for (int i = 0; i < count; ++i) {
    if (colours[i] != 0) dst[i] = colours[i];
  }
}

// The stamp, for a centre (x, y) on a whole pixel within kTurnedPositionLimit
// and a Whole turning: the same page and spans as DrawFromStores gives. No
// coordinate wraps: every pixel lies within 32000 + 99 of the origin, and the
// window's edges are 16-bit signed numbers, so a pixel is inside when it lies
// between them and at 0 or beyond.
void DrawTurned(const Dreh2D& d, const Clip& clip, int x, int y, int angle, int picture, Spans& s,
                Page& page) {
  const D2DTurning& turning = (*d.Turnings)[picture][static_cast<size_t>(angle)]
                                           [static_cast<size_t>((x & 1) | (y & 1) << 1)];
  if ((*d.DrawLists)[picture].Count == 0) return;
  const int left = x + turning.MinX;
  const int right = x + turning.MaxX;
  const int top = y + turning.MinY;
  const int bottom = y + turning.MaxY;
  s = Spans{static_cast<int16_t>(std::min(left, x)), static_cast<int16_t>(std::max(right, x)),
            static_cast<int16_t>(std::min(top, y)), static_cast<int16_t>(std::max(bottom, y))};
  const int clipLeft = std::max<int>(clip.ClipLeft, 0);
  const int clipTop = std::max<int>(clip.ClipTop, 0);
  const int clipRight = clip.ClipRight;
  const int clipBottom = clip.ClipBottom;
  // The visibility first: nothing to write, or all of it without a test.
  if (right < clipLeft || left > clipRight || bottom < clipTop || top > clipBottom) return;
  const bool inside =
      left >= clipLeft && right <= clipRight && top >= clipTop && bottom <= clipBottom;
  const uint8_t* const rows = d.Stamps->data() + turning.Stamp;
  const uint8_t* colours = rows + 2 * turning.Pieces;
  uint8_t* const pixels = page.data();
  const auto size = static_cast<ptrdiff_t>(page.size());
  for (int k = 0; k < turning.Pieces; ++k, colours += 16) {
    const int py = y + static_cast<int8_t>(rows[2 * k]);
    const int px = x + static_cast<int8_t>(rows[2 * k + 1]);
    int from = 0;  // the piece's pixels from..to-1 lie in the window
    int to = 16;
    if (!inside) {
      if (py < clipTop || py > clipBottom) continue;
      from = std::max(0, clipLeft - px);
      to = std::min(16, clipRight - px + 1);
      if (from >= to) continue;
    }
    const ptrdiff_t at = static_cast<ptrdiff_t>(py) * ScreenWidth + px + from;
    PutPiece(pixels + at, colours + from, to - from, size - at);
  }
}

#if defined(__SSE2__)
// The prepared list, Angle in 0..360 and |x|, |y| up to 2^50: the same pixels
// in the same order and the same spans as DrawFromStores.
//
// x and y go side by side, lane 0 x and lane 1 y: the products, the sums and
// the rounding additions are the same IEEE double operations as the scalar
// ones, two at a time. The rounding adds 1.5 * 2^52: the sum lies in
// 2^52..2^53, where the doubles are exactly the whole numbers, so the addition
// itself rounds to the nearest whole number, an exact half to the even one (the
// rounding mode the game never leaves), and the low bits of the mantissa hold
// that number in two's complement. The rounded coordinates are thus the low
// words of the lanes (words 0 and 4), where signed 16-bit minima and maxima
// keep the spans.
//
// The points are turned a run at a time and then written; a run whose pixels
// all lie in the window (as unsigned coordinates: 0 <= x and Left <= x <=
// Right, the same for y) is written without testing each pixel.
template <bool AnyNoDegree>
void DrawPrepared(const Dreh2D& d, const Tables& t, const Clip& clip, double x, double y, int angle,
                  int picture, Spans& s, Page& page) {
  constexpr int kRun = 64;
  const D2DDrawPoint* p = d.DrawPoints->data() + (*d.PictureStart)[picture];
  const D2DDrawPoint* const end = p + (*d.DrawLists)[picture].Count;
  const double* const sinCos = t.SinCosTable[0].data();
  const Window window(clip);
  uint8_t* const pixels = page.data();
  const __m128d position = _mm_set_pd(y, x);
  const __m128d rounder = _mm_set1_pd(0x1.8p52);
  const int innerLeft = clip.ClipLeft > 0 ? clip.ClipLeft : 0;
  const int innerTop = clip.ClipTop > 0 ? clip.ClipTop : 0;
  const int right = clip.ClipRight;
  const int bottom = clip.ClipBottom;
  __m128i low = _mm_setr_epi16(s.minX, 0, 0, 0, s.minY, 0, 0, 0);
  __m128i high = _mm_setr_epi16(s.maxX, 0, 0, 0, s.maxY, 0, 0, 0);
  alignas(16) __m128i turned[kRun];
  while (p != end) {
    const int n = end - p < kRun ? static_cast<int>(end - p) : kRun;
    __m128i runLow = _mm_set1_epi16(INT16_MAX);
    __m128i runHigh = _mm_set1_epi16(INT16_MIN);
    for (int k = 0; k < n; ++k) {
      const int a = AnyNoDegree ? PreparedIndex(d, p[k], angle) : p[k].Degree + angle;
      const __m128d turn = _mm_mul_pd(_mm_load_pd(sinCos + 2 * a), _mm_load_pd(p[k].Radius.data()));
      const __m128i rounded = _mm_castpd_si128(_mm_add_pd(_mm_add_pd(position, turn), rounder));
      runLow = _mm_min_epi16(runLow, rounded);
      runHigh = _mm_max_epi16(runHigh, rounded);
      turned[k] = rounded;
    }
    low = _mm_min_epi16(low, runLow);
    high = _mm_max_epi16(high, runHigh);
    const bool allInside = static_cast<int16_t>(_mm_extract_epi16(runLow, 0)) >= innerLeft &&
                           static_cast<int16_t>(_mm_extract_epi16(runLow, 4)) >= innerTop &&
                           static_cast<int16_t>(_mm_extract_epi16(runHigh, 0)) <= right &&
                           static_cast<int16_t>(_mm_extract_epi16(runHigh, 4)) <= bottom;
    if (allInside) {
      for (int k = 0; k < n; ++k) {
        const auto ux = static_cast<size_t>(_mm_extract_epi16(turned[k], 0));
        const auto uy = static_cast<size_t>(_mm_extract_epi16(turned[k], 4));
        pixels[uy * ScreenWidth + ux] = p[k].Colour;
      }
    } else {
      for (int k = 0; k < n; ++k) {
        const int ux = _mm_extract_epi16(turned[k], 0);
        const int uy = _mm_extract_epi16(turned[k], 4);
        if (window.Inside(ux, uy))
          pixels[static_cast<size_t>(uy) * ScreenWidth + static_cast<size_t>(ux)] = p[k].Colour;
      }
    }
    p += n;
  }
  s = Spans{static_cast<int16_t>(_mm_extract_epi16(low, 0)),
            static_cast<int16_t>(_mm_extract_epi16(high, 0)),
            static_cast<int16_t>(_mm_extract_epi16(low, 4)),
            static_cast<int16_t>(_mm_extract_epi16(high, 4))};
}
#else
// Low16(RoundEven(v)) for |v| < 2^51.
int16_t Low16NearestEven(double v) {
  const uint64_t bits = NearestEvenBits(v);
  return static_cast<int16_t>(static_cast<uint16_t>(bits));
}

// The prepared list, Angle in 0..360 and |x|, |y| up to 2^50: the same pixels
// in the same order and the same spans as DrawFromStores.
template <bool AnyNoDegree>
void DrawPrepared(const Dreh2D& d, const Tables& t, const Clip& clip, double x, double y, int angle,
                  int picture, Spans& s, Page& page) {
  const D2DDrawPoint* p = d.DrawPoints->data() + (*d.PictureStart)[picture];
  const D2DDrawPoint* const end = p + (*d.DrawLists)[picture].Count;
  const Window window(clip);
  uint8_t* const pixels = page.data();
  int16_t minX = s.minX;
  int16_t maxX = s.maxX;
  int16_t minY = s.minY;
  int16_t maxY = s.maxY;
  for (; p != end; ++p) {
    const int a = AnyNoDegree ? PreparedIndex(d, *p, angle) : p->Degree + angle;
    const int16_t px = Low16NearestEven(x + t.SinCosTable[a][0] * p->Radius[0]);
    const int16_t py = Low16NearestEven(y + t.SinCosTable[a][1] * p->Radius[1]);
    const int ux = static_cast<uint16_t>(px);
    const int uy = static_cast<uint16_t>(py);
    if (window.Inside(ux, uy))
      pixels[static_cast<size_t>(uy) * ScreenWidth + static_cast<size_t>(ux)] = p->Colour;
    if (px < minX) minX = px;
    if (py < minY) minY = py;
    if (px > maxX) maxX = px;
    if (py > maxY) maxY = py;
  }
  s = Spans{minX, maxX, minY, maxY};
}
#endif

}  // namespace

void D2DReset(Dreh2D& d) {
  d.NextFreePoint = 0;
}

void D2DAllocate(Dreh2D& d) {
  constexpr uint32_t place = FaultPlace(kDreh2DUnit, 0x0010);
  d.PointColour = HeapBlock<std::array<uint8_t, MaxPicturePoints>>(place);
  d.PointRadius = HeapBlock<std::array<double, MaxPicturePoints>>(place);
  d.PointAngle = HeapBlock<std::array<double, MaxPicturePoints>>(place);
  d.PictureStart = HeapBlock<std::array<uint16_t, MaxPictures + 1>>(place);
  d.PictureMaxX = HeapBlock<std::array<uint16_t, MaxPictures + 1>>(place);
  d.PictureMaxY = HeapBlock<std::array<uint16_t, MaxPictures + 1>>(place);
  d.DrawPoints = HeapBlock<std::array<D2DDrawPoint, MaxPicturePoints>>(place);
  d.DrawLists = HeapBlock<std::array<D2DDrawList, MaxPictures + 1>>(place);
  d.Turnings = HeapBlock<std::array<std::array<D2DTurnings, D2DAngles>, MaxPictures + 1>>(place);
  d.Stamps = HeapBlock<std::array<uint8_t, D2DStampBytes + 32>>(place);
  d.StampsUsed = 0;
  d.StampWork = HeapBlock<D2DStampWork>(place);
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
  d.Turnings.reset();
  d.Stamps.reset();
  d.StampsUsed = 0;
  d.StampWork.reset();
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
    const int16_t degree = WholeDegree((*d.PointAngle)[i]);
    out[visible++] = D2DDrawPoint{{r, r}, static_cast<uint16_t>(i), degree, colour};
    if (degree == D2DNoDegree) list.AnyNoDegree = true;
  }
  list.Count = static_cast<uint16_t>(visible);
  list.Ready = true;
  PrepareTurnings(d, n);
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
    const D2DDrawList& list = (*d.DrawLists)[picture];
    const bool quick = kQuickRounding && list.Ready && angle >= 0 && angle <= 360 &&
                       x >= -kQuickPositionLimit && x <= kQuickPositionLimit &&
                       y >= -kQuickPositionLimit && y <= kQuickPositionLimit;
    const bool turned =
        quick && list.Turned && t.SinBuilt && t.CosBuilt && std::fabs(x) <= kTurnedPositionLimit &&
        x == std::floor(x) && std::fabs(y) <= kTurnedPositionLimit && y == std::floor(y) &&
        (*d.Turnings)[picture][static_cast<size_t>(
            angle)][static_cast<size_t>((static_cast<int>(x) & 1) | (static_cast<int>(y) & 1) << 1)]
            .Whole;
    if (turned)
      DrawTurned(d, clip, static_cast<int>(x), static_cast<int>(y), angle, picture, s, page);
    else if (quick && list.AnyNoDegree)
      DrawPrepared<true>(d, t, clip, x, y, angle, picture, s, page);
    else if (quick)
      DrawPrepared<false>(d, t, clip, x, y, angle, picture, s, page);
    else
      DrawFromStores(d, t, clip, x, y, angle, picture, s, page);
  }
  spanX = Low16(s.maxX - s.minX);
  spanY = Low16(s.maxY - s.minY);
}
