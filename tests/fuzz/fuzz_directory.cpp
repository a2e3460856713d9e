// The picture directory "ep\dir.dat", naming a few pictures that exist.
#include "fuzz_support.h"
#include "shell/gl_log.h"
#include "sprites/dreh2d.h"

// Loads the input as a directory into a fresh store, then checks the store's counters. The check
// also runs after a refused load, since Clean swallows the stop and returns.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser runs once per process, so both pictures stay on disk for every later
  // input; only dir.dat is rewritten.
  static bool pictures = [] {
    const uint8_t small[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 1, 2, 3, 4, 5, 6};
    fuzz::Put("ep\\a.ep", small, sizeof small);
    fuzz::Put("ep\\b.ep", small, 14);  // ends early
    return true;
  }();
  (void)pictures;
  fuzz::Put("ep\\dir.dat", data, size);
  Dreh2D store;
  D2DReset(store);
  D2DAllocate(store);
  LogModule logs;
  std::string startLog = "fuzz.log";
  fuzz::Services().CreateText(startLog);
  fuzz::Clean([&] { D2DLoadDirectory(store, fuzz::Services(), logs, startLog); });
  if (store.NextFreePoint > MaxPicturePoints || store.PictureCount > MaxPictures) __builtin_trap();
  return 0;
}
