// A picture store for the tests, with pictures loaded from small files as
// numbers 1, 2, ... in a directory of the test's own.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "math/tables.h"
#include "shell/dos.h"
#include "sprites/dreh2d.h"
#include "support/fixture.h"

struct PictureStore {
  explicit PictureStore(const std::string& name) : dir(fixture::TempDir(name)), dos(dir, out, "") {
    D2DReset(d);
    D2DAllocate(d);
    InitSinTable(t);
    InitCosTable(t);
  }
  // Loads the next picture and returns its number.
  int Load(int width, int height, const std::vector<uint8_t>& pixels) {
    const int n = ++loaded;
    const std::string file = std::string("p") + std::to_string(n) + ".ep";
    fixture::WriteBytes(dir / file, fixture::EpFile(width, height, pixels));
    D2DLoadPicture(d, dos, file, n);
    d.PictureCount = static_cast<uint8_t>(n);
    return n;
  }
  std::filesystem::path dir;
  std::ostringstream out;
  Dos dos;
  Dreh2D d;
  Tables t;
  int loaded = 0;
};
