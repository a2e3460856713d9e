/*
 * Draws the icon as palette indices, expands them to RGBA bytes and hands these to SDL as a
 * surface.
 */
#include "platform/desktop/window_icon.h"

#include <SDL.h>

#include "tools/datagen/icons.h"

std::vector<uint8_t> WindowIconRgba() {
  const IndexedPng icon = MakeIcon(WindowIconSize);
  std::vector<uint8_t> rgba;
  rgba.reserve(icon.Pixels.size() * 4);
  for (uint8_t index : icon.Pixels) {
    const Rgb8& c = icon.Colours[index];
    // Alpha may be shorter than the palette; indices past its end are opaque.
    const bool clear = index < icon.Alpha.size() && icon.Alpha[index] == 0;
    rgba.insert(rgba.end(), {c.R, c.G, c.B, static_cast<uint8_t>(clear ? 0 : 255)});
  }
  return rgba;
}

void SetWindowIcon(SDL_Window* window) {
  std::vector<uint8_t> rgba = WindowIconRgba();
  // The surface borrows rgba's memory, so rgba must outlive it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      rgba.data(), WindowIconSize, WindowIconSize, 32, WindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}
