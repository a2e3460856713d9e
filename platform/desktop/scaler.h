// The picture scaled by the game itself, where SDL would draw on the CPU
// anyway (its software renderer, or an OpenGL such as llvmpipe): the screen
// goes straight into the window's surface, the same pixel for pixel as SDL's
// software renderer gives for the texture stretched over the picture's
// rectangle with nearest sampling, and black borders around it.
//
// The colour table becomes 256 pixels of the surface's format; each screen
// row is converted once, widened to the picture's width and copied to the
// other window rows that show it (at 4:3, 240 rows per scale step show the
// 200). Only the band of rows that changed since the last picture is drawn
// and handed to the window; an unchanged screen draws nothing at all.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pc/pc.h"
#include "platform/session/host_picture.h"
#include "platform/session/layout.h"

// The source pixel of each of `to` pixels when SDL stretches `from` pixels
// over them, nearest: steps of (from * 2^16) / to in 16.16 fixed point,
// starting half a step in.
std::vector<int> StretchSources(int from, int to);

// True for SDL's software renderer.
bool SoftwareRenderer(SDL_Renderer* renderer);

// True when the surface takes our pixels: 32 bits a pixel, 8 bits a colour.
bool ScalableSurface(const SDL_Surface& surface);

class SurfaceScaler {
 public:
  // The part of the surface drawn; none when W or H is 0.
  struct Band {
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
  };

  // The screen in the colours at `shown` in the surface (see ScalableSurface),
  // black around it. Draws only what differs from the last call for the same
  // surface, size, place and aspect; `everything` draws it all.
  Band DrawScreen(SDL_Surface& surface, const PictureRect& shown, const Page& screen,
                  const ColourTable& colours, bool everything = false);
  // A picture the host composed (the screen with its pictures over it), all of it.
  Band DrawPicture(SDL_Surface& surface, const PictureRect& shown, const RgbPicture& picture);

  // The screen and colours last drawn by DrawScreen (black before any).
  const Page& Screen() const { return screen_; }
  const ColourTable& Colours() const { return colours_; }

 private:
  // Converts source row y with `convert`, then fills every surface row that shows it.
  template <typename Convert>
  void DrawRow(SDL_Surface& surface, int y, Convert convert);
  // Prepares for the surface and place; true when everything must be drawn.
  bool Prepare(SDL_Surface& surface, const PictureRect& shown);

  Page screen_{};
  ColourTable colours_{};
  std::array<uint32_t, 256> pixels_{};  // the colour table in the surface's format
  bool screenShown_ = false;            // the surface shows screen_ in colours_
  // What the maps were made for.
  const SDL_Surface* surface_ = nullptr;
  void* surfacePixels_ = nullptr;
  int surfaceW_ = 0;
  int surfaceH_ = 0;
  uint32_t format_ = 0;
  PictureRect shown_;
  std::vector<int> columns_;     // the screen column of each picture column
  int wholeScale_ = 0;           // columns_ is x / wholeScale_; 0: it is not
  std::array<int, 201> rows_{};  // the first picture row of each screen row, then the end
  std::vector<uint32_t> row_;    // one screen row, widened
};

// SurfaceScaler on a window's own surface.
class WindowScaler {
 public:
  // Null when the window's surface cannot take our pixels.
  static std::unique_ptr<WindowScaler> For(SDL_Window* window);

  explicit WindowScaler(SDL_Window* window) : window_(window) {}
  // The screen, when it changed since the last picture.
  void PresentScreen(const Page& screen, const ColourTable& colours, bool aspect);
  // A composed picture.
  void PresentPicture(const RgbPicture& picture, bool aspect);
  // All of the last screen again: the window was resized or uncovered.
  void Redraw(bool aspect);
  const Page& Screen() const { return scaler_.Screen(); }
  const ColourTable& Colours() const { return scaler_.Colours(); }

 private:
  void Update(SDL_Surface& surface, SurfaceScaler::Band band);

  SDL_Window* window_;
  SurfaceScaler scaler_;
};
