// V2D: small unrotated pictures in numbered slots, the explosion frames.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lib/gl_vgr.h"
#include "shell/dos.h"

constexpr int MaxFramePixels = 65535;
constexpr int MaxFrameSlots = 99;

struct V2D {
  std::unique_ptr<std::array<uint8_t, MaxFramePixels>> FramePixels;  // pixel p is byte p - 1
  std::array<uint16_t, MaxFrameSlots + 1> FrameStart{};              // slots 1..99
  std::array<uint16_t, MaxFrameSlots + 1> FrameMaxX{};
  std::array<uint16_t, MaxFrameSlots + 1> FrameMaxY{};
  uint32_t NextFramePixel = 1;  // 65536 once the store is full, so wider than an index
  uint16_t NextFrameSlot = 1;
};

void V2DAllocate(V2D& v);
void V2DRelease(V2D& v);

// Loads one .ep file into the next free slot and reports its number.
void V2DLoadFrame(V2D& v, const Dos& dos, const std::string& fileName, uint8_t& slot);

// Draws the picture of slot at (x, y), aligned and oriented (1..8).
void V2DDrawFrame(const V2D& v, const Clip& clip, double x, double y, uint16_t slot, uint8_t hAlign,
                  uint8_t vAlign, uint8_t orientation, uint16_t& spanX, uint16_t& spanY,
                  Page& page);
