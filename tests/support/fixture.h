// Small data sets and runs of kestrom-headless for the end-to-end tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/pc/pc.h"

namespace fixture {

// A .ep picture: ten header bytes, MaxX and MaxY, then the pixels row by row.
std::vector<uint8_t> EpFile(int width, int height, const std::vector<uint8_t>& pixels);

// A picture of the given size whose pixels are all colour c.
std::vector<uint8_t> SolidEp(int width, int height, uint8_t c);

struct Options {
  int Pictures = 15;             // lines in ep\dir.dat, each naming a 5 x 7 picture
  bool DirFile = true;           // write ep\dir.dat
  bool Background = true;        // write ep\bgpic.ep
  size_t PaletteBytes = 828;     // length of game2.pal; 0 leaves it out
  bool Frames = true;            // write the thirteen animation frames
  uint8_t BackgroundColour = 3;  // every pixel of the background picture
};

// Writes a complete small data set into dir (created if needed).
void WriteData(const std::filesystem::path& dir, const Options& o = {});

// A copy of the game's own data set (drawn by the build) in a fresh directory,
// so that the game can write its logs beside it.
std::filesystem::path GameDataCopy(const std::string& name);

// A fresh empty directory for one test.
std::filesystem::path TempDir(const std::string& name);

void WriteBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes);
void WriteText(const std::filesystem::path& p, const std::string& text);
std::string ReadText(const std::filesystem::path& p);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& p);

struct RunResult {
  int Code = -1;
  std::string Out;
  std::string Err;
};

// How a run is started, beyond its arguments.
struct RunWith {
  std::string Stdout{};    // a shell redirection of standard output instead of
                           // collecting it, such as ">/dev/full" or ">&-" (closed)
  int TimeoutSeconds = 0;  // the run is killed after this long (0: no limit)
  std::string Prefix{};    // shell words before the command: limits ("ulimit -f 4;"),
                           // the environment ("LD_PRELOAD=x.so")
};

// Runs kestrom-headless with the arguments and collects its exit code and output.
RunResult RunHeadless(const std::vector<std::string>& args, const RunWith& with = {});

// The lines of a text, without their CR LF or LF ends.
std::vector<std::string> Lines(const std::string& text);

// One pixel of a page.
struct PixelAt {
  int X = 0;
  int Y = 0;
  uint8_t Colour = 0;
  bool operator==(const PixelAt&) const = default;
};

void PrintTo(const PixelAt& p, std::ostream* os);

// The pixels of a page that differ from background, row by row.
std::vector<PixelAt> PixelsOf(const Page& page, uint8_t background = 0);

// The pixels, sorted row by row, for comparing with PixelsOf.
std::vector<PixelAt> Sorted(std::vector<PixelAt> pixels);

// A page filled with one colour.
Page FilledPage(uint8_t colour);

}  // namespace fixture
