/*
 * Scales the picture onto a window's surface on the CPU, taking one source pixel for each output
 * pixel. WindowScaler fetches the surface, fits the picture into it and hands both to
 * SurfaceScaler, then updates the band of the window that comes back. Prepare rebuilds the column
 * and row maps when the surface or the rectangle changes, and DrawRow uses them to widen a line
 * once and copy it down. The last screen and its colours are kept, so that DrawScreen can skip
 * unchanged rows and Redraw needs no new input.
 */
#include "platform/desktop/scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/files/png_writer.h"

std::vector<int> StretchSources(int from, int to) {
  std::vector<int> sources(static_cast<size_t>(std::max(to, 0)));
  if (to <= 0) return sources;
  // Positions are 16.16 fixed point and start half a step in, so that each output pixel samples
  // near its middle. From 2 to 4 the step is 32768 and the positions 16384, 49152, 81920 and
  // 114688 give sources 0, 0, 1, 1.
  const int64_t step = (int64_t{from} << 16) / to;
  int64_t at = step / 2;
  for (int& s : sources) {
    s = static_cast<int>(at >> 16);
    at += step;
  }
  return sources;
}

bool SoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool ScalableSurface(const SDL_Surface& surface) {
  const SDL_PixelFormat* f = surface.format;
  // Rows are written as uint32_t, so a pixel must take four bytes; a loss of zero means a full
  // eight bits for that colour.
  return f && f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
         surface.pixels != nullptr;
}

namespace {

uint32_t* SurfaceRow(SDL_Surface& s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s.pixels) +
                                     static_cast<ptrdiff_t>(y) * s.pitch);
}

// Each of the 320 pixels K times.
template <int K>
void Widen(const uint32_t* in, uint32_t* out) {
  for (int x = 0; x < PictureWidth; ++x) {
    const uint32_t v = in[x];
    for (int k = 0; k < K; ++k)
      out[k] = v;
    out += K;
  }
}

void WidenBy(int k, const uint32_t* in, uint32_t* out) {
  switch (k) {
    case 2:
      return Widen<2>(in, out);
    case 3:
      return Widen<3>(in, out);
    case 4:
      return Widen<4>(in, out);
    case 5:
      return Widen<5>(in, out);
    case 6:
      return Widen<6>(in, out);
    default:
      for (int x = 0; x < PictureWidth; ++x) {
        std::fill_n(out, k, in[x]);
        out += k;
      }
  }
}

// The surface's own black and its lock, as SDL's renderer clears and draws.
struct Locked {
  explicit Locked(SDL_Surface& s) : surface(s) {
    ok = !SDL_MUSTLOCK(&s) || SDL_LockSurface(&s) == 0;
  }
  ~Locked() {
    if (ok && SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  SDL_Surface& surface;
  bool ok = false;
};

uint32_t Opaque(const SDL_Surface& s, uint32_t argb) {
  return SDL_MapRGBA(s.format, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                     static_cast<uint8_t>(argb), 255);
}

}  // namespace

// Returns true when the maps were rebuilt, which makes DrawScreen draw everything. The pixel
// pointer, size and format are compared too, since a new surface may stand at the old one's
// address.
bool SurfaceScaler::Prepare(SDL_Surface& surface, const PictureRect& shown) {
  if (&surface == surface_ && surface.pixels == surfacePixels_ && surface.w == surfaceW_ &&
      surface.h == surfaceH_ && surface.format->format == format_ && shown == shown_)
    return false;
  surface_ = &surface;
  surfacePixels_ = surface.pixels;
  surfaceW_ = surface.w;
  surfaceH_ = surface.h;
  format_ = surface.format->format;
  shown_ = shown;
  columns_ = StretchSources(PictureWidth, shown.W);
  // Stays nonzero only if repeating each pixel gives exactly the columns of the map; at 0, DrawRow
  // looks up every column instead.
  wholeScale_ = shown.W % PictureWidth == 0 ? shown.W / PictureWidth : 0;
  for (int x = 0; x < shown.W && wholeScale_ != 0; ++x) {
    if (columns_[static_cast<size_t>(x)] != x / wholeScale_) wholeScale_ = 0;
  }
  // Output rows are counted one place up and then summed, so source row y fills the rows from
  // rows_[y] up to but not including rows_[y + 1]. At double height the entries run 0, 2, 4 and so
  // on; when shrinking, a skipped source row gets an empty range.
  rows_.fill(0);
  for (int source : StretchSources(PictureHeight, shown.H)) {
    if (source + 1 <= PictureHeight) ++rows_[static_cast<size_t>(source) + 1];
  }
  for (size_t y = 1; y < rows_.size(); ++y)
    rows_[y] += rows_[y - 1];
  row_.resize(static_cast<size_t>(std::max(shown.W, PictureWidth)));
  screenShown_ = false;
  return true;
}

template <typename Convert>
void SurfaceScaler::DrawRow(SDL_Surface& surface, int y, Convert convert) {
  const int first = rows_[static_cast<size_t>(y)];
  const int end = rows_[static_cast<size_t>(y) + 1];
  if (first == end || shown_.W <= 0) return;
  uint32_t* out = SurfaceRow(surface, shown_.Y + first) + shown_.X;
  if (wholeScale_ == 1) {
    convert(out);
  } else {
    uint32_t line[PictureWidth];
    convert(line);
    if (wholeScale_ != 0) {
      WidenBy(wholeScale_, line, out);
    } else {
      for (size_t x = 0; x < columns_.size(); ++x)
        out[x] = line[columns_[x]];
    }
  }
  const size_t bytes = static_cast<size_t>(shown_.W) * sizeof(uint32_t);
  for (int r = first + 1; r < end; ++r)
    std::memcpy(SurfaceRow(surface, shown_.Y + r) + shown_.X, out, bytes);
}

SurfaceScaler::Band SurfaceScaler::DrawScreen(SDL_Surface& surface, const PictureRect& shown,
                                              const Page& screen, const ColourTable& colours,
                                              bool everything) {
  if (!ScalableSurface(surface)) return {};
  Locked lock(surface);
  if (!lock.ok) return {};
  // Prepare comes first in the chain so that it runs on every call; further along, a true term
  // before it would leave DrawRow with old maps.
  const bool all = Prepare(surface, shown) || everything || !screenShown_ || colours != colours_;
  if (all) {
    colours_ = colours;
    for (size_t i = 0; i < pixels_.size(); ++i) {
      pixels_[i] =
          SDL_MapRGBA(surface.format, WidenColour(colours[i * 3]), WidenColour(colours[i * 3 + 1]),
                      WidenColour(colours[i * 3 + 2]), 255);
    }
    SDL_FillRect(&surface, nullptr, Opaque(surface, 0));
  }
  int first = PictureHeight;
  int last = -1;
  for (int y = 0; y < PictureHeight; ++y) {
    const size_t at = static_cast<size_t>(y) * PictureWidth;
    // This compares colour indices, not colours; a changed colour table has already set all.
    if (!all && std::memcmp(screen.data() + at, screen_.data() + at, PictureWidth) == 0) continue;
    std::memcpy(screen_.data() + at, screen.data() + at, PictureWidth);
    DrawRow(surface, y, [&](uint32_t* out) {
      for (int x = 0; x < PictureWidth; ++x)
        out[x] = pixels_[screen[at + static_cast<size_t>(x)]];
    });
    first = std::min(first, y);
    last = y;
  }
  screenShown_ = true;
  if (all) return {0, 0, surface.w, surface.h};
  if (last < 0) return {};
  // One band spans the first to the last changed row, with any unchanged rows between. At double
  // height, changes in rows 10 and 50 give top 20 and bottom 102, so 82 rows are updated.
  const int top = rows_[static_cast<size_t>(first)];
  const int bottom = rows_[static_cast<size_t>(last) + 1];
  return {shown_.X, shown_.Y + top, shown_.W, bottom - top};
}

SurfaceScaler::Band SurfaceScaler::DrawPicture(SDL_Surface& surface, const PictureRect& shown,
                                               const RgbPicture& picture) {
  if (!ScalableSurface(surface)) return {};
  Locked lock(surface);
  if (!lock.ok) return {};
  Prepare(surface, shown);
  SDL_FillRect(&surface, nullptr, Opaque(surface, 0));
  for (int y = 0; y < PictureHeight; ++y) {
    const size_t at = static_cast<size_t>(y) * PictureWidth;
    DrawRow(surface, y, [&](uint32_t* out) {
      for (int x = 0; x < PictureWidth; ++x)
        out[x] = Opaque(surface, picture[at + static_cast<size_t>(x)]);
    });
  }
  screenShown_ = false;  // the next screen is drawn in full
  return {0, 0, surface.w, surface.h};
}

std::unique_ptr<WindowScaler> WindowScaler::For(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || !ScalableSurface(*surface)) return nullptr;
  return std::make_unique<WindowScaler>(window);
}

void WindowScaler::Update(SDL_Surface& surface, SurfaceScaler::Band band) {
  if (band.H <= 0 || band.W <= 0) return;
  if (band.W == surface.w && band.H == surface.h) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  const SDL_Rect r{band.X, band.Y, band.W, band.H};
  SDL_UpdateWindowSurfaceRects(window_, &r, 1);
}

void WindowScaler::PresentScreen(const Page& screen, const ColourTable& colours, bool aspect) {
  if (SDL_Surface* s = SDL_GetWindowSurface(window_))
    Update(*s, scaler_.DrawScreen(*s, FitPicture(s->w, s->h, aspect), screen, colours));
}

void WindowScaler::PresentPicture(const RgbPicture& picture, bool aspect) {
  if (SDL_Surface* s = SDL_GetWindowSurface(window_))
    Update(*s, scaler_.DrawPicture(*s, FitPicture(s->w, s->h, aspect), picture));
}

void WindowScaler::Redraw(bool aspect) {
  if (SDL_Surface* s = SDL_GetWindowSurface(window_)) {
    // DrawScreen overwrites its stored screen while reading its argument, so it is given copies;
    // with the same memory on both sides, memcpy would have overlapping source and target.
    const Page screen = scaler_.Screen();
    const ColourTable colours = scaler_.Colours();
    Update(*s, scaler_.DrawScreen(*s, FitPicture(s->w, s->h, aspect), screen, colours, true));
  }
}
