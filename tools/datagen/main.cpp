// kestrom-datagen: draws the game's data set.
//
//   kestrom-datagen DIR                      writes the data files below DIR
//   kestrom-datagen --contact-sheet FILE.png writes the contact sheet
//   kestrom-datagen --icons DIR NAME         writes DIR/NxN/apps/NAME.png, the icons
//
// Exit code 0 on success, 1 when a file cannot be written, 2 for a wrong
// command line.

#include <iostream>
#include <string>

#include "tools/datagen/contact_sheet.h"
#include "tools/datagen/data_set.h"
#include "tools/datagen/icons.h"

int main(int argc, char** argv) {
  std::string error;
  if (argc == 3 && std::string(argv[1]) == "--contact-sheet") {
    const Bytes png = EncodePng(MakeContactSheet());
    if (png.empty() || !WriteBytes(argv[2], png, error)) {
      std::cerr << "kestrom-datagen: " << (error.empty() ? "cannot encode the PNG" : error) << "\n";
      return 1;
    }
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--icons") {
    if (!WriteIcons(argv[2], argv[3], error)) {
      std::cerr << "kestrom-datagen: " << error << "\n";
      return 1;
    }
    return 0;
  }
  if (argc == 2 && argv[1][0] != '-') {
    if (!WriteDataSet(argv[1], error)) {
      std::cerr << "kestrom-datagen: " << error << "\n";
      return 1;
    }
    return 0;
  }
  std::cerr << "usage: kestrom-datagen DIR\n"
               "       kestrom-datagen --contact-sheet FILE.png\n"
               "       kestrom-datagen --icons DIR NAME\n";
  return 2;
}
