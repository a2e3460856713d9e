/*
 * Makes the files, directories and pages that tests start from, and turns results into forms that
 * are easy to compare. EpFile builds a picture in memory, WriteBytes puts it on disk, and
 * WriteData joins the two into a small made-up game directory. RunHeadless runs a program through
 * the shell with its output sent to files in a fresh TempDir, then reads them back. PixelsOf and
 * Sorted share one order, row by row, so their lists can be compared directly.
 */
#include "support/fixture.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace fixture {

// Ten fixed bytes and two words, low byte first, make a 14-byte header. The words hold the size
// less one: a width of 5 is stored as 4, 0. The number of pixels is not compared with the size,
// which lets tests make short files.
std::vector<uint8_t> EpFile(int width, int height, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> b = {'T', 'E', 'S', 'T', 'P', 'I', 'C', 0, 0, 0};
  auto word = [&](int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  word(width - 1);
  word(height - 1);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

std::vector<uint8_t> SolidEp(int width, int height, uint8_t c) {
  return EpFile(width, height, std::vector<uint8_t>(static_cast<size_t>(width * height), c));
}

void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

void WriteText(const fs::path& p, const std::string& text) {
  WriteBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  // A file that is not there gives an empty result, not an error. RunHeadless relies on this when
  // the output was sent elsewhere.
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const fs::path& p) {
  std::vector<uint8_t> b = ReadBytes(p);
  return std::string(b.begin(), b.end());
}

void WriteData(const fs::path& dir, const Options& o) {
  fs::create_directories(dir / "ep");
  if (o.PaletteBytes > 0) {
    // 60 bytes stand before the 256 * 3 = 768 colour bytes, 828 in all; the resize below then cuts
    // this or fills it with zeros to the size asked for.
    std::vector<uint8_t> pal(60, 0xAA);
    for (int i = 0; i < 256; ++i) {
      pal.push_back(static_cast<uint8_t>(i % 64));
      pal.push_back(static_cast<uint8_t>((i * 3) % 64));
      pal.push_back(static_cast<uint8_t>((i * 7) % 64));
    }
    pal.resize(o.PaletteBytes, 0);
    WriteBytes(dir / "game2.pal", pal);
  }
  if (o.DirFile) {
    std::string list;
    for (int n = 1; n <= o.Pictures; ++n) {
      list += "ship" + std::to_string(n) + ".ep\r\n";
      // A 5 x 7 ship, nose up: a colour per kind with a bright nose pixel.
      std::vector<uint8_t> px(35, 0);
      // Columns 1 to 3 of rows 1 to 6 form the body, and px[2] is the middle of row 0.
      for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 4; ++x)
          px[static_cast<size_t>(y * 5 + x)] = static_cast<uint8_t>(100 + n);
      px[2] = 200;
      WriteBytes(dir / "ep" / ("ship" + std::to_string(n) + ".ep"), EpFile(5, 7, px));
    }
    WriteText(dir / "ep" / "dir.dat", list);
  }
  if (o.Frames) {
    const char* names[13] = {"b2boom1", "b2boom2", "b2boom3", "bboom1",  "bboom2",
                             "bboom3",  "iboom1k", "iboom2k", "iboom3k", "iboom4k",
                             "iboom5k", "iboom6k", "iboom7k"};
    for (int i = 0; i < 13; ++i) {
      // Sizes go from 3 to 7 and round again, while the colours 150 to 162 all differ, so a drawn
      // frame can be told by its colour.
      int size = 3 + i % 5;
      WriteBytes(dir / "ep" / (std::string(names[i]) + ".ep"),
                 SolidEp(size, size, static_cast<uint8_t>(150 + i)));
    }
  }
  if (o.Background)
    WriteBytes(dir / "ep" / "bgpic.ep", SolidEp(ScreenWidth, ScreenHeight, o.BackgroundColour));
}

fs::path TempDir(const std::string& name) {
  // The process number keeps test programs running at the same time apart. Within one process,
  // asking for a name again wipes its earlier directory.
  fs::path base = fs::temp_directory_path() / ("kestrom-test-" + std::to_string(::getpid()));
  fs::path dir = base / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

fs::path GameDataCopy(const std::string& name) {
  fs::path dir = TempDir(name);
  fs::copy(KESTROM_DATA_DIR, dir, fs::copy_options::recursive);
  return dir;
}

namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

}  // namespace

RunResult RunHeadless(const std::vector<std::string>& args, const RunWith& with) {
  static int counter = 0;
  fs::path dir = TempDir(std::string("run") + std::to_string(++counter));
  std::string cmd = Quote(KESTROM_HEADLESS_PATH);
  if (with.TimeoutSeconds > 0)
    cmd = "timeout -k 5 " + std::to_string(with.TimeoutSeconds) + " " + cmd;
  // The prefix goes in front of timeout and is not quoted, so the shell splits it into words and
  // it governs the whole command.
  if (!with.Prefix.empty()) cmd = with.Prefix + " " + cmd;
  for (const std::string& a : args) {
    cmd += ' ';
    cmd += Quote(a);
  }
  cmd += with.Stdout.empty() ? " >" + Quote((dir / "out").string()) : " " + with.Stdout;
  cmd += " 2>" + Quote((dir / "err").string());
  int status = std::system(cmd.c_str());
  RunResult r;
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Out = ReadText(dir / "out");
  r.Err = ReadText(dir / "err");
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    // Files with either line ending give the same lines; blank lines are kept.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<PixelAt> PixelsOf(const Page& page, uint8_t background) {
  std::vector<PixelAt> pixels;
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      uint8_t c = page[static_cast<size_t>(y * ScreenWidth + x)];
      if (c != background) pixels.push_back(PixelAt{x, y, c});
    }
  }
  return pixels;
}

std::vector<PixelAt> Sorted(std::vector<PixelAt> pixels) {
  std::stable_sort(pixels.begin(), pixels.end(), [](const PixelAt& a, const PixelAt& b) {
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
  });
  return pixels;
}

Page FilledPage(uint8_t colour) {
  Page p;
  p.fill(colour);
  return p;
}

// Readable failure messages for pixel lists.
void PrintTo(const PixelAt& p, std::ostream* os) {
  *os << "(" << p.X << ", " << p.Y << ": " << static_cast<int>(p.Colour) << ")";
}

}  // namespace fixture
