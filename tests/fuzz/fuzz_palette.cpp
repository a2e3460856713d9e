// The palette "game2.pal" through LoadPalette.
#include "fuzz_support.h"
#include "lib/gl_fade.h"
#include "platform/headless/headless.h"

// The colours are checked even when the load was refused, so a partly read palette must also stay
// in range: 63 passes, 64 traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Put("game2.pal", data, size);
  HeadlessBackend backend(true);
  PC pc(backend);
  pc.SetVideoMode(VideoModeGraphics);
  fuzz::Clean([&] { LoadPalette(pc, fuzz::Services(), "game2.pal"); });
  for (uint8_t v : pc.Colours())
    if (v > 63) __builtin_trap();
  return 0;
}
