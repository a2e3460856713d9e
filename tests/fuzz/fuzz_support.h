// What every fuzz target shares: a scratch data directory and the one rule
// that a loader either loads or stops the game cleanly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "shell/dos.h"

namespace fuzz {

// A data directory of this process, with its ep folder.
const std::filesystem::path& DataDir();

// Writes bytes to a file of the data directory (a DOS name such as "ep\\x.ep").
void Put(const std::string& dosName, const uint8_t* data, size_t size);

// The game's services on the data directory.
const Dos& Services();

// Runs a load; a run-time error or a capacity stop is a clean outcome, and
// anything else that escapes is a finding.
template <typename Load>
void Clean(Load load) {
  try {
    load();
  } catch (const RunError&) {
  } catch (const CapacityStop&) {
  }
}

}  // namespace fuzz
