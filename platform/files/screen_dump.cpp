/*
 * Saves the display memory under a given name, as an indexed PNG or as raw bytes depending on the
 * ending. WriteScreenDump opens an OutputFile, lets WritePng or WriteRaw fill its stream, and
 * commits only when the writer succeeded. On an early return the OutputFile's destructor discards
 * the unfinished file.
 */
#include "platform/files/screen_dump.h"

#include <png.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/output_file.h"

namespace {

// ".png" in any case: "shot.PNG" is a PNG too.
bool EndsWithPng(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".png";
}

bool WriteRaw(const Page& screen, std::FILE* f) {
  return std::fwrite(screen.data(), 1, screen.size(), f) == screen.size();
}

// An indexed PNG: 320 x 200, 8 bits per pixel, the 256 colours in force with
// their 6-bit components widened to 8 bits.
bool WritePng(const Page& screen, const ColourTable& colours, std::FILE* f) {
  // With no error handlers given, libpng uses its own, which jump back through png_jmpbuf on an
  // error.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::array<png_color, 256> palette{};
  for (size_t i = 0; i < palette.size(); ++i) {
    auto widen = [](uint8_t v) { return static_cast<png_byte>((v << 2) | (v >> 4)); };
    palette[i].red = widen(colours[i * 3]);
    palette[i].green = widen(colours[i * 3 + 1]);
    palette[i].blue = widen(colours[i * 3 + 2]);
  }
  std::array<png_bytep, 200> rows{};
  for (size_t y = 0; y < rows.size(); ++y) {
    // libpng's row pointers are not const; writing with the identity transform leaves the rows
    // unmodified.
    rows[y] = const_cast<png_bytep>(screen.data() + y * 320);
  }
  // A libpng error in the calls below returns here with a nonzero value. The palette and rows are
  // filled before this point because locals changed after setjmp have no dependable value after
  // the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, 320, 200, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_set_rows(png, info, rows.data());
  // Writes the whole PNG, from signature to end chunk, using the header, palette and rows set
  // above.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WriteScreenDump(const PC& pc, const std::string& path, std::string& reason) {
  OutputFile file;
  if (!file.Open(path)) {
    reason = file.Reason();
    return false;
  }
  const bool written = EndsWithPng(path) ? WritePng(pc.DisplayMemory(), pc.Colours(), file.File())
                                         : WriteRaw(pc.DisplayMemory(), file.File());
  if (!written) {
    reason = std::strerror(errno != 0 ? errno : EIO);
    return false;  // the temporary file goes with `file`
  }
  // Part of the data may still sit in the stream's buffer, so a write error can first appear here.
  if (file.Commit()) return true;
  reason = file.Reason();
  return false;
}
