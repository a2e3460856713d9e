// An installation of the game into a temporary prefix, for the tests of the
// installed programs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace installed {

// Every file below dir, relative to it, sorted; empty when dir is missing.
std::vector<std::string> Files(const std::filesystem::path& dir);

// The environment of a player: HOME set, every variable of the game's and
// XDG_DATA_HOME removed; then the extra entries.
std::vector<std::string> PlayerEnvironment(const std::filesystem::path& home,
                                           const std::vector<std::string>& extra = {});

// The closing text of a normal end on standard output.
const std::vector<std::string>& ClosingText();

}  // namespace installed
