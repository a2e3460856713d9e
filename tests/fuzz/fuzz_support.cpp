#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>

namespace fuzz {

const std::filesystem::path& DataDir() {
  static const std::filesystem::path dir = [] {
    // The process id keeps fuzzers running side by side out of each other's files.
    std::filesystem::path d =
        std::filesystem::temp_directory_path() / ("kestrom-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "ep");
    return d;
  }();
  return dir;
}

// Opening with "wb" empties the file first, so a shorter input leaves no tail of the last one, and
// size 0 gives an empty file.
void Put(const std::string& dosName, const uint8_t* data, size_t size) {
  std::filesystem::path p = Services().HostPath(dosName);
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) return;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

const Dos& Services() {
  static std::ostringstream out;
  static const Dos dos(DataDir(), out, "");
  return dos;
}

}  // namespace fuzz
