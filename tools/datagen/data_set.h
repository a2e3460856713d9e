// The whole data set of the game, as the files it reads from its working
// directory: "game2.pal", "ep\dir.dat", the ship pictures it names, the
// thirteen explosion frames and "ep\bgpic.ep". Names are lower case; the game
// finds them whatever case it asks for.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/common/byte_files.h"

struct DataFile {
  std::string Path;  // relative to the data directory, '/' between folders
  Bytes Content;
};

// The same bytes on every run.
std::vector<DataFile> MakeDataSet();

// Writes every file below dir, creating dir and dir/ep as needed.
bool WriteDataSet(const std::filesystem::path& dir, std::string& error);

// The text of "ep\dir.dat": line n names the picture of ship kind n; CR LF line ends.
std::string PictureDirectory();
