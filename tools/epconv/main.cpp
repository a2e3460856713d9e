// kestrom-epconv: converts the game's .ep pictures to indexed PNG files and back.
//
//   kestrom-epconv to-png IN.ep game2.pal OUT.png
//   kestrom-epconv to-ep IN.png OUT.ep [game2.pal]
//
// With the palette, to-ep matches every pixel's colour to the game's palette
// (an indexed PNG in any palette order, an RGB or RGBA PNG); without it, it
// takes an indexed PNG's indices as they stand.
//
// Exit code 0 on success, 1 when a file cannot be read, understood or written,
// 2 for a wrong command line.

#include <iostream>
#include <string>

#include "tools/common/byte_files.h"
#include "tools/epconv/ep_png.h"

namespace {

int Usage() {
  std::cerr << "usage: kestrom-epconv to-png IN.ep PALETTE.pal OUT.png\n"
               "       kestrom-epconv to-ep IN.png OUT.ep [PALETTE.pal]\n";
  return 2;
}

int Fail(const std::string& file, const std::string& message) {
  std::cerr << "kestrom-epconv: " << file << ": " << message << "\n";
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

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "to-png" && argc == 5) return ToPng(argv[2], argv[3], argv[4]);
  if (command == "to-ep" && (argc == 4 || argc == 5))
    return ToEp(argv[2], argv[3], argc == 5 ? argv[4] : "");
  return Usage();
}
