/*
 * Encodes indexed PNGs and decodes PNGs from memory through libpng. EncodePng lays out palette,
 * texts and row pointers in a WriteJob, which RunWrite hands to libpng. On the way in,
 * DecodeAnyPng checks the signature and the chunk lengths before RunRead fills a PngImage, and
 * DecodePng narrows that result to indexed images. Callbacks move the data and turn libpng's
 * errors into a false return.
 */
#include "tools/common/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

// libpng reports errors by jumping back to the setjmp of the caller. The
// functions that call libpng keep every C++ object outside the region the
// jump can cross, in the Job records below, which live in the caller's frame.

namespace {

// Texts and Rows hold pointers into the image's own strings and pixels, so the image must stay
// alive and unchanged until RunWrite returns.
struct WriteJob {
  const IndexedPng* Image;
  Bytes* Out;
  std::vector<png_color> Colours;
  std::vector<png_text> Texts;
  std::vector<png_bytep> Rows;
};

// Offset is how much of In libpng has consumed; Message receives the text of an error and stays
// empty if there was none.
struct ReadJob {
  const Bytes* In;
  size_t Offset = 0;
  PngImage* Image;
  std::vector<uint8_t> Rgba;  // the rows of a colour PNG as read, four bytes a pixel
  std::vector<png_bytep> Rows;
  char Message[200] = {};
};

// libpng requires that an error handler never returns, hence the jump. The message is copied
// first, cut to 199 characters; RunWrite registers no buffer, so its messages are dropped.
void OnError(png_structp png, png_const_charp message) {
  auto* msg = static_cast<char*>(png_get_error_ptr(png));
  if (msg) {
    std::strncpy(msg, message, 199);
    msg[199] = '\0';
  }
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void OnFlush(png_structp) {}

void OnRead(png_structp png, png_bytep data, png_size_t length) {
  auto* job = static_cast<ReadJob*>(png_get_io_ptr(png));
  // Offset never exceeds the size, so the subtraction cannot wrap, whereas adding length to Offset
  // might.
  if (job->In->size() - job->Offset < length) {
    png_error(png, "the file ends early");
  }
  std::memcpy(data, job->In->data() + job->Offset, length);
  job->Offset += length;
}

bool RunWrite(WriteJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 when first passed and 1 when OnError jumps back, so a failed allocation and a
  // later error share one cleanup. png and info are set before it and not changed until the
  // cleanup, which keeps their values defined after a jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const IndexedPng& image = *job.Image;
  png_set_write_fn(png, job.Out, OnWrite, OnFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width),
               static_cast<png_uint_32>(image.Height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, job.Colours.data(), static_cast<int>(job.Colours.size()));
  if (!image.Alpha.empty())
    png_set_tRNS(png, info, image.Alpha.data(), static_cast<int>(image.Alpha.size()), nullptr);
  if (!job.Texts.empty())
    png_set_text(png, info, job.Texts.data(), static_cast<int>(job.Texts.size()));
  png_write_info(png, info);
  png_write_image(png, job.Rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The transformations that make any non-palette PNG 8-bit RGBA.
void ReadAsRgba(png_structp png, png_infop info) {
  const int type = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_expand(png);  // grey of 1, 2 or 4 bits to 8, a tRNS colour to alpha
  // Without alpha from the file, an opaque fourth byte is added, so that every pixel fills the
  // four bytes RunRead reserves.
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

void ReadPalette(png_structp png, png_infop info, PngImage& image) {
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  image.Palette.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    image.Palette[i] = {colours[i].red, colours[i].green, colours[i].blue, 255};
  png_bytep alpha = nullptr;
  int alphas = 0;
  // tRNS may cover only the first colours; the rest keep the 255 set above.
  if (png_get_tRNS(png, info, &alpha, &alphas, nullptr) != 0 && alpha) {
    for (int i = 0; i < alphas && i < count; ++i)
      image.Palette[i].A = alpha[i];
  }
}

bool RunRead(ReadJob& job) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job.Message, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  png_infop endInfo = info ? png_create_info_struct(png) : nullptr;
  // endInfo is null whenever info is, so this one test covers both allocations.
  if (!endInfo || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, &endInfo);
    return false;
  }
  png_set_read_fn(png, &job, OnRead);
  png_read_info(png, info);
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    png_error(png, "interlaced PNGs are not read; save it without interlacing");
  }
  PngImage& image = *job.Image;
  image.Width = static_cast<int>(png_get_image_width(png, info));
  image.Height = static_cast<int>(png_get_image_height(png, info));
  // Multiplied in 64 bits and checked before any resize, so a huge announced size costs no memory.
  if (static_cast<int64_t>(image.Width) * image.Height > MaxPngPixels) {
    png_error(png, "the image has more than 16,777,216 pixels");
  }
  image.Indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  const size_t pixels = static_cast<size_t>(image.Width) * image.Height;
  uint8_t* rows = nullptr;
  size_t rowBytes = static_cast<size_t>(image.Width);
  if (image.Indexed) {
    png_set_packing(png);  // 1, 2 and 4 bits per pixel become one byte each
    ReadPalette(png, info, image);
    image.Indices.resize(pixels);
    rows = image.Indices.data();
  } else {
    ReadAsRgba(png, info);
    job.Rgba.resize(pixels * 4);
    rows = job.Rgba.data();
    rowBytes *= 4;
  }
  // Puts the transformations requested above into effect; only then does png_get_rowbytes report
  // the unpacked row size.
  png_read_update_info(png, info);
  // The buffer was sized from rowBytes, so a longer row would be written past its end. A row of
  // 100 RGBA pixels must report 400.
  if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "cannot unpack the rows");
  job.Rows.resize(static_cast<size_t>(image.Height));
  for (int y = 0; y < image.Height; ++y)
    job.Rows[y] = rows + static_cast<size_t>(y) * rowBytes;
  png_read_image(png, job.Rows.data());
  png_read_end(png, endInfo);
  // Texts ahead of the image data are in info, those after it in endInfo. They are copied here
  // because destroying the structs frees them.
  for (png_infop from : {info, endInfo}) {
    png_textp texts = nullptr;
    int n = png_get_text(png, from, &texts, nullptr);
    for (int i = 0; i < n; ++i)
      image.Texts.emplace_back(texts[i].key, texts[i].text);
  }
  png_destroy_read_struct(&png, &info, &endInfo);
  if (!image.Indexed) {
    image.Colours.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
      const uint8_t* c = job.Rgba.data() + i * 4;
      image.Colours[i] = {c[0], c[1], c[2], c[3]};
    }
  }
  return true;
}

}  // namespace

Bytes EncodePng(const IndexedPng& image) {
  Bytes out;
  WriteJob job{&image, &out, {}, {}, {}};
  for (const Rgb8& c : image.Colours)
    job.Colours.push_back({c.R, c.G, c.B});
  for (const auto& [key, text] : image.Texts) {
    png_text t{};
    t.compression = PNG_TEXT_COMPRESSION_NONE;
    t.key = const_cast<char*>(key.c_str());
    t.text = const_cast<char*>(text.c_str());
    t.text_length = text.size();
    job.Texts.push_back(t);
  }
  for (int y = 0; y < image.Height; ++y) {
    job.Rows.push_back(
        const_cast<png_bytep>(image.Pixels.data() + static_cast<size_t>(y) * image.Width));
  }
  // A failure shows only as an empty result; bytes already written are thrown away.
  if (!RunWrite(job)) out.clear();
  return out;
}

// The name of the first chunk whose announced length runs past the end of
// the file; empty when every chunk fits. libpng gives a chunk's data the
// memory it announces before reading it, so a cut or forged file is refused
// here, before libpng sees it.
std::string ChunkPastTheEnd(const Bytes& bytes) {
  // The first chunk follows the 8-byte signature, whose presence the caller has checked.
  size_t at = 8;
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) return "last";
    const uint32_t length = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                            uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    const std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
    if (bytes.size() - at - 8 < size_t{length} + 4) return type;  // data and CRC
    if (type == "IEND") break;
    // Steps over length, type and CRC, four bytes each, plus the data: an IHDR with 13 data bytes
    // moves from 8 to 33.
    at += size_t{length} + 12;
  }
  return "";
}

bool DecodeAnyPng(const Bytes& bytes, PngImage& image, std::string& error) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  if (std::string chunk = ChunkPastTheEnd(bytes); !chunk.empty()) {
    error = "the file ends inside its " + chunk + " chunk";
    return false;
  }
  // RunRead appends to Texts, so entries from an earlier image must go first. If reading then
  // fails, image may be left partly filled.
  image = PngImage{};
  ReadJob job;
  job.In = &bytes;
  job.Image = &image;
  if (!RunRead(job)) {
    error = job.Message[0] ? job.Message : "cannot read the PNG";
    return false;
  }
  return true;
}

// Decodes into a local image first, so the caller's image is replaced only on success. The
// palette's alpha is not carried over, and Alpha stays empty.
bool DecodePng(const Bytes& bytes, IndexedPng& image, std::string& error) {
  PngImage any;
  if (!DecodeAnyPng(bytes, any, error)) return false;
  if (!any.Indexed) {
    error = "not an indexed (palette) PNG; save it with a palette of at most 256 colours";
    return false;
  }
  image = IndexedPng{};
  image.Width = any.Width;
  image.Height = any.Height;
  image.Pixels = std::move(any.Indices);
  for (const Rgba8& c : any.Palette)
    image.Colours.push_back({c.R, c.G, c.B});
  image.Texts = std::move(any.Texts);
  return true;
}
