// kestrom-epconv: converts the game's .ep pictures to indexed PNG files and back.
//
//   kestrom-epconv to-png IN.ep game2.pal OUT.png
//   kestrom-epconv to-ep IN.png OUT.ep [game2.pal]
//
// With the palette, to-ep matches every pixel's colour to the game's palette
// (an indexed PNG in any palette order, an RGB or RGBA PNG); without it, it
// takes an indexed PNG's indices as they stand.
//
// Exit code 0 on success, 1 when a file cannot be read, understood or written
// (or memory runs out), 2 for a wrong command line. Inputs are regular files
// of a bounded size; outputs are written whole or not at all.

#include <CLI/CLI.hpp>
#include <iostream>
#include <new>
#include <string>

#include "tools/common/byte_files.h"
#include "tools/epconv/ep_png.h"

namespace {

int Usage() {
  std::cerr << "usage: kestrom-epconv to-png IN.ep PALETTE.pal OUT.png\n"
               "       kestrom-epconv to-ep IN.png OUT.ep [PALETTE.pal]\n";
  return 2;
}

// A message that names a file: the reader's and writer's messages do already.
int Fail(const std::string& file, const std::string& message) {
  std::cerr << "kestrom-epconv: " << (message.find(file) == std::string::npos ? file + ": " : "")
            << message << "\n";
  return 1;
}

int ToPng(const std::string& epPath, const std::string& palPath, const std::string& pngPath) {
  Bytes bytes;
  std::string error;
  EpPicture picture;
  if (!ReadBytes(epPath, bytes, error) || !DecodeEp(bytes, picture, error)) {
    return Fail(epPath, error);
  }
  Palette palette;
  if (!ReadBytes(palPath, bytes, error) || !DecodePalette(bytes, palette, error)) {
    return Fail(palPath, error);
  }
  const Bytes png = EncodePng(EpToPng(picture, palette));
  if (png.empty()) return Fail(pngPath, "cannot encode the PNG");
  if (!WriteBytes(pngPath, png, error)) return Fail(pngPath, error);
  return 0;
}

int ToEp(const std::string& pngPath, const std::string& epPath, const std::string& palPath) {
  Bytes bytes;
  std::string error;
  Palette palette;
  if (!palPath.empty() &&
      (!ReadBytes(palPath, bytes, error) || !DecodePalette(bytes, palette, error))) {
    return Fail(palPath, error);
  }
  EpPicture picture;
  if (!ReadBytes(pngPath, bytes, error) ||
      !ConvertPngToEp(bytes, palPath.empty() ? nullptr : &palette, picture, error)) {
    return Fail(pngPath, error);
  }
  if (!WriteBytes(epPath, EncodeEp(picture), error)) return Fail(epPath, error);
  return 0;
}

struct Command {
  std::string In, Out, Palette;
};

int Convert(int argc, char** argv) {
  CLI::App app;
  app.set_help_flag();
  app.require_subcommand(1);
  Command png;
  Command ep;
  CLI::App* toPng = app.add_subcommand("to-png");
  toPng->set_help_flag();
  toPng->add_option("in", png.In)->required();
  toPng->add_option("palette", png.Palette)->required();
  toPng->add_option("out", png.Out)->required();
  CLI::App* toEp = app.add_subcommand("to-ep");
  toEp->set_help_flag();
  toEp->add_option("in", ep.In)->required();
  toEp->add_option("out", ep.Out)->required();
  toEp->add_option("palette", ep.Palette);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError&) {
    return Usage();
  }
  if (toPng->parsed()) return ToPng(png.In, png.Palette, png.Out);
  return ToEp(ep.In, ep.Out, ep.Palette);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Convert(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "kestrom-epconv: out of memory\n";
    return 1;
  }
}
