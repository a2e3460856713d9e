/*
 * Keeps small pictures in one shared pixel store and draws them in one of eight orientations.
 * V2DAllocate comes first; V2DLoadFrame then appends a picture's pixels behind the last and hands
 * out the next slot number, by which V2DDrawFrame finds start and size again. A slot can be drawn
 * only once its load has finished.
 */
#include "sprites/v2d.h"

#include "lib/keyboard.h"
#include "math/round.h"

namespace {

constexpr uint16_t kV2DUnit = 0x0006;

}  // namespace

void V2DAllocate(V2D& v) {
  v.FramePixels = HeapBlock<std::array<uint8_t, MaxFramePixels>>(FaultPlace(kV2DUnit, 0x0010));
  v.NextFramePixel = 1;
  v.NextFrameSlot = 1;
}

void V2DRelease(V2D& v) {
  v.FramePixels.reset();
}

void V2DLoadFrame(V2D& v, const Dos& dos, const std::string& fileName, uint8_t& slot) {
  constexpr uint32_t place = FaultPlace(kV2DUnit, 0x0100);
  if (v.NextFrameSlot > MaxFrameSlots) return;  // a hundredth load is ignored
  const uint16_t s = v.NextFrameSlot;
  slot = static_cast<uint8_t>(s);
  // A full store has NextFramePixel at 65536, too big for a 16-bit start; even a one-pixel frame
  // then fails the check below, so that start is never used.
  v.FrameStart[s] = Low16u(v.NextFramePixel);
  ByteFile f;
  dos.OpenRead(fileName, f, place);
  dos.Skip(f, 10, place);
  v.FrameMaxX[s] = dos.ReadWord(f, place);
  v.FrameMaxY[s] = dos.ReadWord(f, place);

  // All slots share one store of pixels; a frame that does not fit stops the
  // start-up before anything is written past its end.
  const int64_t pixels = (int64_t{v.FrameMaxX[s]} + 1) * (int64_t{v.FrameMaxY[s]} + 1);
  // With 65000 pixels stored, maxima of 22 and 22 (529 pixels) still fit, 23 and 23 (576) do not.
  if (v.NextFramePixel - 1 + pixels > MaxFramePixels) {
    throw CapacityStop{"Too many animation pixels in " + fileName + ": the store holds " +
                       NumberText(MaxFramePixels)};
  }
  dos.Read(f, v.FramePixels->data() + (v.NextFramePixel - 1), static_cast<size_t>(pixels), place);
  v.NextFramePixel += static_cast<uint32_t>(pixels);
  dos.Close(f);
  v.NextFrameSlot = static_cast<uint16_t>(s + 1);
}

void V2DDrawFrame(const V2D& v, const Clip& clip, double x, double y, uint16_t slot, uint8_t hAlign,
                  uint8_t vAlign, uint8_t orientation, uint16_t& spanX, uint16_t& spanY,
                  Page& page) {
  // Only slots that hold a loaded frame have pixels to draw.
  if (slot < 1 || slot >= v.NextFrameSlot) return;
  int16_t x0 = Low16(RoundAway(x));
  int16_t y0 = Low16(RoundAway(y));
  const uint16_t maxX = v.FrameMaxX[slot];
  const uint16_t maxY = v.FrameMaxY[slot];
  if (orientation < 1 || orientation > 8) return;
  const bool turned = orientation % 2 == 0;
  const uint16_t ew = turned ? maxY : maxX;
  const uint16_t eh = turned ? maxX : maxY;
  // 0 centres the picture on x, 1 puts its last column there, other values its first. ew is the
  // last column's index: ten columns give 9, so x 100 becomes 96 or 91.
  if (hAlign == 0)
    x0 = Low16(x0 - ew / 2);
  else if (hAlign == 1)
    x0 = Low16(x0 - ew);
  if (vAlign == 0)
    y0 = Low16(y0 - eh / 2);
  else if (vAlign == 1)
    y0 = Low16(y0 - eh);
  spanX = ew;
  spanY = eh;

  const uint8_t* pixel = v.FramePixels->data() + (v.FrameStart[slot] - 1);
  for (int r = 0; r <= maxY; ++r) {
    // pixel advances in the loop header so that skipped transparent pixels (0) count too.
    for (int c = 0; c <= maxX; ++c, ++pixel) {
      if (*pixel == 0) continue;
      int px = 0;
      int py = 0;
      // Odd orientations keep rows as rows, even ones turn them into columns. With maxX 3 and maxY
      // 1, orientation 2 puts the stored top left pixel at (x0 + 1, y0).
      switch (orientation) {
        case 1:
          px = x0 + c;
          py = y0 + r;
          break;
        case 2:
          px = x0 + maxY - r;
          py = y0 + c;
          break;
        case 3:
          px = x0 + maxX - c;
          py = y0 + maxY - r;
          break;
        case 4:
          px = x0 + r;
          py = y0 + maxX - c;
          break;
        case 5:
          px = x0 + maxX - c;
          py = y0 + r;
          break;
        case 6:
          px = x0 + maxY - r;
          py = y0 + maxX - c;
          break;
        case 7:
          px = x0 + c;
          py = y0 + maxY - r;
          break;
        default:
          px = x0 + r;
          py = y0 + c;
          break;
      }
      PutPixel(clip, static_cast<uint16_t>(px), static_cast<uint16_t>(py), *pixel, page);
    }
  }
}
