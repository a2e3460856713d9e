#include "install_support.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace installed {

std::vector<std::string> Files(const fs::path& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  // With the error code, a missing directory ends the loop at once instead of throwing; an error
  // midway keeps the names found so far.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_directory()) files.push_back(fs::relative(it->path(), dir).string());
  }
  // Directory order is unspecified, and callers compare the whole list with ==.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> PlayerEnvironment(const fs::path& home,
                                           const std::vector<std::string>& extra) {
  // An entry without "=" names a variable to remove. The extra entries come last, so
  // "KESTROM_HOME=/x" can set again what the bare name removed.
  std::vector<std::string> env = {
      "HOME=" + home.string(), "XDG_DATA_HOME",      "KESTROM_DATA",
      "KESTROM_HOME",          "KESTROM_RECORD",     "KESTROM_SCALE",
      "KESTROM_ASPECT",        "KESTROM_FULLSCREEN", "KESTROM_AUTOPAUSE"};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

const std::vector<std::string>& ClosingText() {
  // One element per output line; the empty one is a blank line and counts in the comparison.
  static const std::vector<std::string> text = {"Kestrom - a space battle by the Kestrom Team",
                                                "bugs:", "", "selten Gleitkommafehler"};
  return text;
}

}  // namespace installed
