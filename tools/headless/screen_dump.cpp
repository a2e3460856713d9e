/*
 * Writes the bytes of display memory to a file and reports whether all of them arrived.
 */
#include "tools/headless/screen_dump.h"

#include <cstdio>

// TODO(screen issue): the indexed PNG.
bool WriteScreenDump(const PC& pc, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const Page& screen = pc.DisplayMemory();
  bool ok = std::fwrite(screen.data(), 1, screen.size(), f) == screen.size();
  // Closing flushes buffered bytes and can fail itself, so it runs even after a short write.
  return std::fclose(f) == 0 && ok;
}
