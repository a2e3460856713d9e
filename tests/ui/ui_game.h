// A game on the headless machine for the interface tests: a small data set
// loaded, two pages, the opening mouse set-up and no ships. Frames are run as
// input sampling plus the view of the frame, without the world update, so
// that the crafts stay where a test puts them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/kinds.h"
#include "platform/headless/headless.h"
#include "platform/pc/pc.h"
#include "platform/replay/script.h"
#include "shell/game.h"
#include "shell/program.h"
#include "support/fixture.h"

namespace uitest {

constexpr uint16_t LeftButton = 1;
constexpr uint16_t RightButton = 2;
constexpr uint16_t MiddleButton = 4;

// Where the stars are put so that they stay off the pixels a test looks at.
constexpr double StarParkX = 2.0;
constexpr double StarParkY = 197.0;

class UiGame {
 public:
  explicit UiGame(const std::string& name)
      : backend_(true), pc_(backend_), dir_(fixture::TempDir("ui-" + name)) {
    fixture::WriteData(dir_);
    dos_ = std::make_unique<Dos>(dir_, out_, "");
    game_ = std::make_unique<Game>(pc_, *dos_);
    Game& g = *game_;
    SeedRandom(g.rng, 4711);
    LogOpen(g.logs, *dos_, "kestrom.log", g.StartLog);
    InitSinTable(g.tables);
    InitCosTable(g.tables);
    D2DAllocate(g.d2d);
    D2DLoadDirectory(g.d2d, *dos_, g.logs, g.StartLog);
    V2DAllocate(g.v2d);
    for (const char* f : {"b2boom1", "b2boom2", "b2boom3", "bboom1", "bboom2", "bboom3", "iboom1k",
                          "iboom2k", "iboom3k", "iboom4k", "iboom5k", "iboom6k", "iboom7k"}) {
      uint8_t slot = 0;
      V2DLoadFrame(g.v2d, *dos_, std::string("ep\\") + f + ".ep", slot);
    }
    MouseStateInit(g.mouseState);
    MouseInit(g.mouse, pc_);
    MouseWindow(g.mouse, pc_, 0, 0, 638, 199);
    MouseSetPos(g.mouse, pc_, 320, 200);
    for (int i = 1; i <= StarCount; ++i)
      InitStar(g.stars.Stars[i], g.rng, g.vga.clip);
    AllocPages(g.vga, 2);
    SetRect(300, 170, 316, 186, g.ButtonRect);
    g.vga.clip.ClipRight = BattleViewRight;
    ParkStars();
    Mouse(140, 100);  // away from every edge
  }

  Game& g() { return *game_; }
  PC& pc() { return pc_; }
  CraftTable& crafts() { return game_->world.crafts; }
  Craft& craft(int i) { return game_->world.crafts[i]; }
  Page& page() { return game_->BackPage(); }
  uint8_t Pixel(int x, int y) { return page()[static_cast<size_t>(y) * ScreenWidth + x]; }

  void ParkStars() {
    for (int i = 1; i <= StarCount; ++i) {
      game_->stars.Stars[i].x = StarParkX;
      game_->stars.Stars[i].y = StarParkY;
    }
  }

  // A ship of kind 1 at (x, y) with its hit box pinned to w x h for every
  // frame, whatever the craft drawing measures. Returns its index.
  int Ship(uint8_t side, double x, double y, uint16_t w = 10, uint16_t h = 10) {
    CreateShip(crafts(), game_->tables, x, y, 90.0, side, 1);
    int i = crafts().CraftCount;
    pins_.push_back({i, w, h});
    ApplyPins();
    return i;
  }

  // The mouse at screen pixel (x, y): the driver sees (2x, y), held in its limits.
  void Mouse(int x, int y) { pc_.Mouse().SetPosition(2 * x, y); }
  void Press(uint16_t button) {
    pc_.Mouse().Buttons = static_cast<uint16_t>(pc_.Mouse().Buttons | button);
  }
  void Release(uint16_t button) {
    pc_.Mouse().Buttons = static_cast<uint16_t>(pc_.Mouse().Buttons & ~button);
  }
  // Shift, Ctrl and Alt as the BIOS flag byte holds them.
  void Keys(uint8_t flags) { pc_.KeyFlags() = flags; }
  void Type(const std::string& keyName) { pc_.Keyboard().Push(*KeyByName(keyName)); }

  // One frame: the input of the frame, then the view that the main loop
  // would choose, drawn on a cleared back page.
  void Frame() {
    ApplyPins();
    ClearPage(page(), 0);
    Game& g = *game_;
    SampleInput(g);
    if (g.input.AltDown)
      AltView(g);
    else
      CommandView(g);
    if (g.input.AltPressed || g.input.AltReleased) ClearMarkers(g.world.markers);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      Frame();
  }

  // A click of one frame down at (x, y): the press frame and the release frame.
  void Click(uint16_t button, int x, int y) {
    Mouse(x, y);
    Press(button);
    Frame();
    Release(button);
    Frame();
  }

  // A left drag from (x1, y1) to (x2, y2), released in the last frame.
  void Drag(int x1, int y1, int x2, int y2) {
    Mouse(x1, y1);
    Press(LeftButton);
    Frame();
    Mouse(x2, y2);
    Frame();
    Release(LeftButton);
    Frame();
  }

  std::vector<int> SelectedCrafts() {
    std::vector<int> s;
    for (int i = 1; i <= crafts().CraftCount; ++i)
      if (craft(i).Selected == CraftSelected) s.push_back(i);
    return s;
  }

 private:
  struct Pin {
    int Index;
    uint16_t Width;
    uint16_t Height;
  };
  void ApplyPins() {
    for (const Pin& p : pins_) {
      craft(p.Index).Width = p.Width;
      craft(p.Index).Height = p.Height;
    }
  }

  HeadlessBackend backend_;
  PC pc_;
  std::filesystem::path dir_;
  std::ostringstream out_;
  std::unique_ptr<Dos> dos_;
  std::unique_ptr<Game> game_;
  std::vector<Pin> pins_;
};

}  // namespace uitest
