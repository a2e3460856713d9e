// A ship picture through D2DLoadPicture.
#include "fuzz_support.h"
#include "sprites/dreh2d.h"

// The store is allocated once, on the first input, and reset before each load, so the limit
// checked below concerns one picture alone.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Dreh2D store = [] {
    Dreh2D d;
    D2DReset(d);
    D2DAllocate(d);
    return d;
  }();
  fuzz::Put("ep\\ship.ep", data, size);
  D2DReset(store);
  fuzz::Clean([&] { D2DLoadPicture(store, fuzz::Services(), "ep\\ship.ep", 1); });
  if (store.NextFreePoint > MaxPicturePoints) __builtin_trap();
  return 0;
}
