// The game's icon for the desktop's menus, in the sizes of the hicolor icon
// theme: one of the game's own warships, enlarged by whole pixels, on a
// transparent ground. Each size shows the ship art that fills its square
// best: the icon's ship where its enlargements fit, a larger or smaller
// ship where they would leave a wide margin (48 pixels: the largest ship).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/png_file.h"

// The ship kind the icon shows wherever it fills the square.
constexpr int IconKind = 2;

// The ship kind the icon of a size shows: IconKind where its picture,
// enlarged by whole pixels, fills seven eighths of the room inside the
// margin; elsewhere the kind whose enlarged picture is the largest that fits.
int IconKindFor(int size);

// The sizes drawn, in pixels square.
const std::vector<int>& IconSizes();

// The icon of one size: indexed in the game's palette, colour 0 transparent.
IndexedPng MakeIcon(int size);

// Writes dir/NxN/apps/name.png for every size.
bool WriteIcons(const std::filesystem::path& dir, const std::string& name, std::string& error);
