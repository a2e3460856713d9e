// The game's icon for the desktop's menus, in the sizes of the hicolor icon
// theme: one of the game's own warships, enlarged by whole pixels where the
// size allows, on a transparent ground.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/png_file.h"

// The ship kind the icon shows.
constexpr int IconKind = 2;

// The sizes drawn, in pixels square.
const std::vector<int>& IconSizes();

// The icon of one size: indexed in the game's palette, colour 0 transparent.
IndexedPng MakeIcon(int size);

// Writes dir/NxN/apps/name.png for every size.
bool WriteIcons(const std::filesystem::path& dir, const std::string& name, std::string& error);
