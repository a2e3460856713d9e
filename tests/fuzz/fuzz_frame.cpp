// Animation frames through V2DLoadFrame: the same bytes loaded into slot after
// slot until the store is full or the file is refused.
#include "fuzz_support.h"
#include "sprites/v2d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Put("ep\\frame.ep", data, size);
  V2D store;
  V2DAllocate(store);
  fuzz::Clean([&] {
    for (int i = 0; i < 101; ++i) {
      uint8_t slot = 0;
      V2DLoadFrame(store, fuzz::Services(), "ep\\frame.ep", slot);
    }
  });
  if (store.NextFrameSlot > MaxFrameSlots + 1) __builtin_trap();
  return 0;
}
