/*
 * Decodes a GIF into a list of full screens, one for each picture, so that tests can compare what
 * is on show after each step. Read loads the whole file, checks its size and global table, then
 * draws each picture on one canvas and stores a copy with its colours and delay. The canvas
 * carries over between pictures, so they must be taken in file order. Widened puts a page's own
 * colours into the same layout for comparison.
 */
#include "support/gif_reader.h"

#include <gif_lib.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/files/png_writer.h"

namespace gif {

namespace {

Colours ColoursOf(const ColorMapObject& map) {
  if (map.ColorCount != 256) throw std::runtime_error("a colour table of other than 256 colours");
  Colours c{};
  for (int i = 0; i < 256; ++i) {
    c[static_cast<size_t>(i) * 3] = map.Colors[i].Red;
    c[static_cast<size_t>(i) * 3 + 1] = map.Colors[i].Green;
    c[static_cast<size_t>(i) * 3 + 2] = map.Colors[i].Blue;
  }
  return c;
}

// The looping block, which giflib's reader files with the picture that follows it.
bool IsLoop(const ExtensionBlock* blocks, int count) {
  // The name and its data are two blocks in a row, so the scan stops one short of the end; with
  // fewer than two blocks it finds nothing.
  for (int i = 0; i + 1 < count; ++i) {
    const ExtensionBlock& name = blocks[i];
    const ExtensionBlock& data = blocks[i + 1];
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
        data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0)
      return true;
  }
  return false;
}

}  // namespace

Animation Read(const std::filesystem::path& path) {
  int error = 0;
  GifFileType* file = DGifOpenFileName(path.c_str(), &error);
  if (!file) throw std::runtime_error(path.string() + ": " + GifErrorString(error));
  // Closes giflib's handle before throwing, as nothing else would release it on these paths.
  auto fail = [&](const std::string& what) {
    DGifCloseFile(file, &error);
    throw std::runtime_error(path.string() + ": " + what);
  };
  if (DGifSlurp(file) != GIF_OK) fail(GifErrorString(file->Error));
  Animation a;
  a.Width = file->SWidth;
  a.Height = file->SHeight;
  a.Loops = file->ImageCount > 0 &&
            IsLoop(file->SavedImages[0].ExtensionBlocks, file->SavedImages[0].ExtensionBlockCount);
  if (a.Width != ScreenWidth || a.Height != ScreenHeight) fail("not 320 x 200");
  if (!file->SColorMap) fail("no global colour table");
  const Colours global = ColoursOf(*file->SColorMap);
  Page canvas{};
  for (int n = 0; n < file->ImageCount; ++n) {
    const SavedImage& image = file->SavedImages[n];
    const GifImageDesc& d = image.ImageDesc;
    // Keeps the canvas index below in range: a picture at Left 300 may be at most 20 wide.
    if (d.Left < 0 || d.Top < 0 || d.Width < 1 || d.Height < 1 || d.Left + d.Width > ScreenWidth ||
        d.Top + d.Height > 200 || d.Interlace)
      fail("picture " + std::to_string(n) + " outside the screen");
    GraphicsControlBlock control{};
    // Without a control block the index stays at -1, which no 8-bit v equals, so every pixel is
    // drawn.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(file, n, &control);
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        const uint8_t v = image.RasterBits[y * d.Width + x];
        if (v != control.TransparentColor)
          canvas[static_cast<size_t>((d.Top + y) * ScreenWidth + d.Left + x)] = v;
      }
    }
    Shown s;
    s.Pixels = canvas;
    s.OwnTable = d.ColorMap != nullptr;
    s.Palette = d.ColorMap ? ColoursOf(*d.ColorMap) : global;
    s.Delay = static_cast<uint16_t>(control.DelayTime);
    a.Pictures.push_back(s);
  }
  DGifCloseFile(file, &error);
  return a;
}

Colours Widened(const ColourTable& dac) {
  Colours c{};
  // The mask drops the top two bits, so 0xFF goes in as 63.
  for (size_t i = 0; i < c.size(); ++i)
    c[i] = WidenColour(dac[i] & 0x3F);
  return c;
}

}  // namespace gif
