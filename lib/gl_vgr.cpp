/*
 * Switches video modes and manages the heap pages that pictures are drawn into before being copied
 * to the screen.
 */
#include "lib/gl_vgr.h"

#include "shell/dos.h"

void SetGraphicsMode(PC& pc) {
  pc.SetVideoMode(VideoModeGraphics);
}

void SetTextMode(PC& pc) {
  pc.SetVideoMode(VideoModeText);
}

void CopyPage(PC& pc, const Page& source, Page& destination) {
  destination = source;
  // Display memory is recognised by its address; copies between virtual pages present nothing.
  if (&destination == &pc.DisplayMemory()) pc.DisplayWritten();
}

void ClearPage(Page& page, uint8_t colour) {
  page.fill(colour);
}

void AllocPages(Vga& v, uint8_t n) {
  for (int i = 1; i <= n && i <= MaxPages; ++i) {
    v.Pages[i] = HeapBlock<Page>(FaultPlace(0x0002, 0x0010));
    ClearPage(*v.Pages[i], 0);
  }
}

void FreePage(Vga& v, uint8_t i) {
  // Numbers outside 1..MaxPages are ignored, and freeing an empty entry does nothing.
  if (i >= 1 && i <= MaxPages) v.Pages[i].reset();
}

void FreePages(Vga& v, uint8_t n) {
  for (int i = 1; i <= n && i <= MaxPages; ++i)
    v.Pages[i].reset();
}
