// The window's icon: the menus' icon of the game, drawn by the data
// generator's own icon drawing when the window opens. Drawn rather than read
// from a file, so that the window has it wherever the program runs from (the
// build tree, a moved prefix, any --data) and it is always the installed
// icon's picture.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

// The size of the window's icon, in pixels square.
constexpr int WindowIconSize = 64;

// The icon's pixels: red, green, blue and alpha bytes row by row, the ground
// transparent.
std::vector<uint8_t> WindowIconRgba();

// Gives the window the icon; a window system that takes none is no fault.
void SetWindowIcon(SDL_Window* window);
