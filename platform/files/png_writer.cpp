/*
 * Encodes a 320 x 200 page of palette indices as a PNG through libpng's simplified API. The path
 * overload opens an OutputFile, hands its stream to the stream overload and commits only if the
 * encoding succeeded.
 */
#include "platform/files/png_writer.h"

#include <png.h>

#include <array>
#include <cstring>

#include "platform/files/output_file.h"

namespace {

bool Write(png_image& image, std::FILE* file, const Page& pixels, const ColourTable& colours) {
  std::array<uint8_t, 768> palette;
  // 768 is 256 colours of three components; the mask keeps each to 6 bits before widening, so 42
  // becomes 168 | 2 = 170.
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = WidenColour(colours[i] & 0x3F);
  image.version = PNG_IMAGE_VERSION;
  image.width = 320;
  image.height = 200;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  int ok = png_image_write_to_stdio(&image, file, 0, pixels.data(), 320, palette.data());
  png_image_free(&image);
  return ok != 0;
}

}  // namespace

bool WriteIndexedPng(std::FILE* file, const Page& pixels, const ColourTable& colours) {
  // The simplified API needs the structure zeroed before its first use.
  png_image image;
  std::memset(&image, 0, sizeof image);
  return Write(image, file, pixels, colours) && std::fflush(file) == 0;
}

bool WriteIndexedPng(const std::string& path, const Page& pixels, const ColourTable& colours,
                     std::string* reason) {
  OutputFile file;
  bool ok = file.Open(path) && WriteIndexedPng(file.File(), pixels, colours) && file.Commit();
  if (!ok && reason) *reason = file.Reason();
  return ok;
}
