// gl_vgr: the screen, the virtual pages and the one clip window.
//
// Every picture the game shows is drawn pixel by pixel with PutPixel into a
// page and becomes visible when a page is copied to the screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/pc/pc.h"

constexpr int MaxPages = 5;

// The program-wide clip window, inclusive on all four sides.
struct Clip {
  int16_t ClipLeft = 0;
  int16_t ClipTop = 0;
  int16_t ClipRight = ScreenWidth - 1;
  int16_t ClipBottom = ScreenHeight - 1;
};

struct Vga {
  std::array<std::unique_ptr<Page>, MaxPages + 1> Pages;  // entries 1..MaxPages
  Clip clip;
};

void SetGraphicsMode(PC& pc);
void SetTextMode(PC& pc);

// The visible screen: the display memory.
inline Page& ScreenPage(PC& pc) {
  return pc.DisplayMemory();
}

// Writes colour at (x, y) if the point lies in the clip window. x and y are
// compared as unsigned 16-bit numbers, so a negative coordinate is outside.
inline void PutPixel(const Clip& c, uint16_t x, uint16_t y, uint8_t colour, Page& page) {
  if (x > c.ClipRight || y > c.ClipBottom || x < c.ClipLeft || y < c.ClipTop) return;
  page[static_cast<size_t>(y) * ScreenWidth + x] = colour;
}

// Copies all 64,000 bytes; a copy to the screen is presented by the backend.
void CopyPage(PC& pc, const Page& source, Page& destination);
void ClearPage(Page& page, uint8_t colour);

// Pages 1..n from the heap, each cleared to colour 0.
void AllocPages(Vga& v, uint8_t n);
void FreePage(Vga& v, uint8_t i);
void FreePages(Vga& v, uint8_t n);
