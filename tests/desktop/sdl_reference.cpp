/*
 * Renders the picture off screen into a surface in memory and copies that surface's pixels out, so
 * a test can compare a real window with it.
 */
#include "sdl_reference.h"

#include <SDL.h>

#include "platform/session/layout.h"

std::vector<uint32_t> SdlDrawn(uint32_t format, int w, int h, bool aspect, const RgbPicture& pic) {
  // SDL reads this hint when a texture is created, so it has to be set before that.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 320, 200);
  std::vector<uint32_t> out;
  // A failed creation above leaves the texture null, and the result is then empty.
  if (texture) {
    SDL_UpdateTexture(texture, nullptr, pic.data(), 320 * sizeof(uint32_t));
    const PictureRect p = FitPicture(w, h, aspect);
    const SDL_Rect target{p.X, p.Y, p.W, p.H};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
    for (int y = 0; y < h; ++y) {
      // The pitch is in bytes and may exceed w * 4, so rows are stepped by it.
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
      out.insert(out.end(), row, row + w);
    }
    SDL_DestroyTexture(texture);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return out;
}
