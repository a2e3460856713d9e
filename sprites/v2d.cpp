#include "sprites/v2d.h"

void V2DAllocate(V2D& v) {
  v.FramePixels = std::make_unique<std::array<uint8_t, MaxFramePixels>>();
  v.NextFramePixel = 1;
  v.NextFrameSlot = 1;
}

void V2DRelease(V2D& v) { v.FramePixels.reset(); }

// TODO(screen issue): the loader and the drawing.
void V2DLoadFrame(V2D& v, const Dos&, const std::string&, uint8_t& slot) {
  slot = static_cast<uint8_t>(v.NextFrameSlot);
  v.NextFrameSlot = static_cast<uint16_t>(v.NextFrameSlot + 1);
}

void V2DDrawFrame(const V2D&, const Clip&, double, double, uint16_t, uint8_t, uint8_t, uint8_t,
                  uint16_t&, uint16_t&, Page&) {}
