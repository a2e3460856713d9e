#include "platform/files/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/png_writer.h"

namespace {

// The game shows two frames per timer tick: a frame lasts 65,536 / 2,386,364
// seconds, so frame f ends f x 6,553,600 / 2,386,364 hundredths after the start.
constexpr uint64_t kFrameHundredthsNum = 6553600;
constexpr uint64_t kFrameHundredthsDen = 2386364;

// Hundredths of a second, to the nearest, at the end of frame f. Exact modulo
// 2^64, which is all that the difference of two of them needs.
uint64_t HundredthsAt(uint64_t f) {
  const uint64_t q = f / kFrameHundredthsDen;
  const uint64_t r = f % kFrameHundredthsDen;
  return q * kFrameHundredthsNum +
         (2 * r * kFrameHundredthsNum + kFrameHundredthsDen) / (2 * kFrameHundredthsDen);
}

// A colour table in giflib's form; the caller frees it.
ColorMapObject* ColourMap(const ColourTable& colours) {
  std::array<GifColorType, 256> entries;
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].Red = WidenColour(colours[i * 3] & 0x3F);
    entries[i].Green = WidenColour(colours[i * 3 + 1] & 0x3F);
    entries[i].Blue = WidenColour(colours[i * 3 + 2] & 0x3F);
  }
  return GifMakeMapObject(256, entries.data());
}

// The smallest box that holds every pixel in which a and b differ.
struct Box {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

Box ChangedBox(const Page& a, const Page& b) {
  int left = 320;
  int right = -1;
  int top = 200;
  int bottom = -1;
  for (int y = 0; y < 200; ++y) {
    const uint8_t* ra = a.data() + y * 320;
    const uint8_t* rb = b.data() + y * 320;
    int first = 0;
    while (first < 320 && ra[first] == rb[first])
      ++first;
    if (first == 320) continue;
    int last = 319;
    while (ra[last] == rb[last])
      --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (right < 0) return Box{0, 0, 1, 1};  // nothing changed: one pixel, as it is
  return Box{left, top, right - left + 1, bottom - top + 1};
}

// giflib's output: the bytes go to the open file.
int PutBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* file = static_cast<std::FILE*>(gif->UserData);
  return static_cast<int>(std::fwrite(bytes, 1, static_cast<size_t>(length), file));
}

}  // namespace

uint16_t GifDelay(uint32_t index, uint32_t step) {
  const uint64_t start = uint64_t{index} * step;
  const uint64_t delay = HundredthsAt(start + step) - HundredthsAt(start);
  return static_cast<uint16_t>(std::min<uint64_t>(delay, UINT16_MAX));
}

GifWriter::~GifWriter() {
  Close();
}

bool GifWriter::Open(const std::string& path, uint32_t step, bool replace) {
  Close();
  reason_.clear();
  if (!out_.Open(path, replace)) {
    const int saved = errno;
    reason_ = out_.Reason();
    errno = saved;
    return false;
  }
  int error = 0;
  file_ = EGifOpen(out_.File(), PutBytes, &error);
  if (!file_) {
    out_.Abandon();
    reason_ = "out of memory";
    return false;
  }
  EGifSetGifVersion(file_, true);
  path_ = path;
  step_ = std::max<uint32_t>(step, 1);
  pictures_ = 0;
  failed_ = false;
  return true;
}

// The header, the global colour table and the looping, before the first picture.
bool GifWriter::Start(const ColourTable& colours) {
  global_ = colours;
  ColorMapObject* map = ColourMap(colours);
  bool ok = map && EGifPutScreenDesc(file_, 320, 200, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  static const char kLoop[] = "NETSCAPE2.0";
  const uint8_t forever[3] = {1, 0, 0};  // sub-block 1: loop count 0, for ever
  return ok && EGifPutExtensionLeader(file_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(file_, 11, kLoop) == GIF_OK &&
         EGifPutExtensionBlock(file_, 3, forever) == GIF_OK &&
         EGifPutExtensionTrailer(file_) == GIF_OK;
}

bool GifWriter::Put(const Page& screen, const ColourTable& colours) {
  // New colours change every pixel on the viewer's side: the whole screen again.
  const bool whole = pictures_ == 0 || colours != previous_;
  Box box = whole ? Box{0, 0, 320, 200} : ChangedBox(shown_, screen);
  // Pixels inside the box that did not change become transparent, in an index
  // that no changed pixel uses (when there is one).
  std::array<bool, 256> used{};
  for (int y = box.Top; y < box.Top + box.Height; ++y) {
    for (int x = box.Left; x < box.Left + box.Width; ++x) {
      const size_t i = static_cast<size_t>(y * 320 + x);
      if (whole || screen[i] != shown_[i]) used[screen[i]] = true;
    }
  }
  const auto unused = std::find(used.begin(), used.end(), false);
  const int transparent = whole || unused == used.end() ? NO_TRANSPARENT_COLOR
                                                        : static_cast<int>(unused - used.begin());
  for (int y = 0; y < box.Height; ++y) {
    for (int x = 0; x < box.Width; ++x) {
      const size_t i = static_cast<size_t>((box.Top + y) * 320 + box.Left + x);
      const bool same = transparent != NO_TRANSPARENT_COLOR && screen[i] == shown_[i];
      picture_[static_cast<size_t>(y * box.Width + x)] =
          same ? static_cast<uint8_t>(transparent) : screen[i];
    }
  }

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = GifDelay(pictures_, step_);
  control.TransparentColor = transparent;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(file_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK) return false;

  ColorMapObject* local = colours == global_ ? nullptr : ColourMap(colours);
  // giflib keeps a copy of the last local table and, given none, forgets it
  // without freeing it: it goes here.
  if (!local && file_->Image.ColorMap) {
    GifFreeMapObject(file_->Image.ColorMap);
    file_->Image.ColorMap = nullptr;
  }
  bool ok =
      EGifPutImageDesc(file_, box.Left, box.Top, box.Width, box.Height, false, local) == GIF_OK;
  GifFreeMapObject(local);
  for (int y = 0; ok && y < box.Height; ++y) {
    ok = EGifPutLine(file_, picture_.data() + y * box.Width, box.Width) == GIF_OK;
  }
  return ok;
}

bool GifWriter::Add(const Page& screen, const ColourTable& colours) {
  if (!file_ || failed_) return false;
  errno = 0;
  if (pictures_ == 0 && !Start(colours)) failed_ = true;
  if (!failed_ && !Put(screen, colours)) failed_ = true;
  if (failed_) {
    reason_ = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  shown_ = screen;
  previous_ = colours;
  ++pictures_;
  return true;
}

bool GifWriter::Close() {
  if (!file_) return false;
  int error = 0;
  const bool closed = EGifCloseFile(file_, &error) == GIF_OK;
  file_ = nullptr;
  if (closed && !failed_ && pictures_ > 0) {
    if (out_.Commit()) return true;
    reason_ = out_.Reason();
    return false;
  }
  if (reason_.empty())
    reason_ = pictures_ == 0 ? "no picture to write" : std::strerror(errno != 0 ? errno : EIO);
  out_.Abandon();
  return false;
}
