#include "tools/datagen/icons.h"

#include <algorithm>

#include "tools/datagen/palette.h"
#include "tools/datagen/ships.h"

const std::vector<int>& IconSizes() {
  static const std::vector<int> sizes = {16, 32, 48, 64, 128, 256};
  return sizes;
}

namespace {

// The room for the ship inside a thin margin all round.
int Room(int size) {
  return size - std::max(1, size / 16);
}

// The length of a picture's longer side.
int Longest(const EpPicture& p) {
  return std::max(p.Width, p.Height);
}

// The longer side of a kind's picture enlarged by whole pixels to fit the
// room; 0 when it does not fit even at its own size.
int FittedLength(int kind, int room) {
  const int longest = Longest(MakeShip(kind));
  return room / longest * longest;
}

}  // namespace

int IconKindFor(int size) {
  const int room = Room(size);
  if (8 * FittedLength(IconKind, room) >= 7 * room) return IconKind;  // fills it as it is
  int best = IconKind;
  for (int kind = 1; kind <= ShipKinds; ++kind) {
    if (FittedLength(kind, room) > FittedLength(best, room)) best = kind;
  }
  return best;
}

IndexedPng MakeIcon(int size) {
  const EpPicture ship = MakeShip(IconKindFor(size));
  const int room = Room(size);
  const int longest = Longest(ship);
  // Whole-pixel enlargement keeps the art's pixels sharp; a picture larger
  // than the icon is sampled down.
  const int whole = room / longest;
  const double scale = whole >= 1 ? whole : static_cast<double>(room) / longest;
  const int w = std::max(1, static_cast<int>(ship.Width * scale));
  const int h = std::max(1, static_cast<int>(ship.Height * scale));
  const int left = (size - w) / 2;
  const int top = (size - h) / 2;

  IndexedPng icon;
  icon.Width = size;
  icon.Height = size;
  icon.Pixels.assign(static_cast<size_t>(size) * size, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int sx = std::min(ship.Width - 1, static_cast<int>((x + 0.5) / scale));
      const int sy = std::min(ship.Height - 1, static_cast<int>((y + 0.5) / scale));
      icon.Pixels[static_cast<size_t>(top + y) * size + left + x] = ship.At(sx, sy);
    }
  }
  for (const Rgb6& c : MakePalette().Colours)
    icon.Colours.push_back({Expand6To8(c.R), Expand6To8(c.G), Expand6To8(c.B)});
  icon.Alpha = {0};  // colour 0, the pictures' transparent one
  return icon;
}

bool WriteIcons(const std::filesystem::path& dir, const std::string& name, std::string& error) {
  for (int size : IconSizes()) {
    const std::string edge = std::to_string(size);
    const std::filesystem::path folder = dir / (edge + "x" + edge) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      error = "cannot create " + folder.string() + ": " + ec.message();
      return false;
    }
    const Bytes png = EncodePng(MakeIcon(size));
    if (png.empty()) {
      error = "cannot encode the icon of " + edge + " pixels";
      return false;
    }
    if (!WriteBytes(folder / (name + ".png"), png, error)) return false;
  }
  return true;
}
