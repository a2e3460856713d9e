/*
 * Builds the game's files in memory and then writes them out, taking the names in the directory
 * text and those of the ship pictures from ShipFileName over the same kinds, so that the two
 * agree.
 */
#include "tools/datagen/data_set.h"

#include "tools/datagen/background.h"
#include "tools/datagen/explosions.h"
#include "tools/datagen/palette.h"
#include "tools/datagen/ships.h"

std::string PictureDirectory() {
  std::string text;
  for (int kind = 1; kind <= ShipKinds; ++kind)
    text += ShipFileName(kind) + "\r\n";
  return text;
}

std::vector<DataFile> MakeDataSet() {
  std::vector<DataFile> files;
  files.push_back({"game2.pal", EncodePalette(MakePalette())});
  const std::string directory = PictureDirectory();
  files.push_back({"ep/dir.dat", Bytes(directory.begin(), directory.end())});
  for (int kind = 1; kind <= ShipKinds; ++kind) {
    files.push_back({"ep/" + ShipFileName(kind), EncodeEp(MakeShip(kind))});
  }
  for (const NamedPicture& frame : MakeExplosionFrames()) {
    files.push_back({"ep/" + frame.Name, EncodeEp(frame.Picture)});
  }
  files.push_back({"ep/bgpic.ep", EncodeEp(MakeBackground())});
  return files;
}

bool WriteDataSet(const std::filesystem::path& dir, std::string& error) {
  // With an error code the call reports a failure through ec instead of throwing, and folders that
  // already exist are no error.
  std::error_code ec;
  std::filesystem::create_directories(dir / "ep", ec);
  if (ec) {
    error = "cannot create " + (dir / "ep").string() + ": " + ec.message();
    return false;
  }
  for (const DataFile& file : MakeDataSet()) {
    // The first failure ends the run; files written before it stay on disk.
    if (!WriteBytes(dir / file.Path, file.Content, error)) return false;
  }
  return true;
}
