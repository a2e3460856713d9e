// The host session's view in the tests: what a backend would show, kept for
// the tests to look at, and the host's clock, moved on to each moment the
// session asks to be woken.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/session/host_session.h"
#include "platform/session/host_view.h"

namespace fake {

class View : public HostView {
 public:
  HostSession* Session = nullptr;  // told of the capture at once, as the window does
  bool Refuses = false;            // the host gives no capture
  bool MakesGifs = true;
  std::set<std::string> Existing;                         // file names already taken
  std::string Dir = "/home/player/.local/share/kestrom";  // where the files go
  std::string FailsWith;       // the system's reason each file write fails with; empty: none
  bool GifFramesFail = false;  // the GIF's next frame cannot be written

  bool Open = false;
  int Shown = 0;
  Page Screen{};
  bool Overlaid = false;  // the last picture had the host's over it
  RgbPicture Picture{};   // the last picture as presented, the host's over it or not
  std::vector<std::string> Titles;
  int CaptureAsks = 0;
  int Fullscreens = 0;
  std::vector<std::string> Pngs;
  std::vector<std::string> Gifs;
  int GifFrames = 0;
  int GifStops = 0;
  std::vector<int16_t> Sound;  // every pair played, left first
  int Silences = 0;

  bool OpenPicture(bool graphics) override;
  void Show(const Page& screen, const ColourTable& colours, const RgbPicture* overlaid) override;
  void SetTitle(const std::string& title) override { Titles.push_back(title); }
  void Capture(bool on) override;
  void ReleaseAt(int, int) override {}
  void ToggleFullscreen() override { ++Fullscreens; }
  FileResult SavePng(const std::string& name, const Page&, const ColourTable&) override;
  FileResult StartGif(const std::string& name) override;
  void AddGifFrame(const Page&, const ColourTable&) override;
  void StopGif() override;
  void PlaySound(const int16_t* pairs, size_t count) override {
    Sound.insert(Sound.end(), pairs, pairs + 2 * count);
  }
  void SilenceSound() override { ++Silences; }
};

// A session on a copy of the game's data, with its view and the host's clock.
struct Host {
  explicit Host(const std::string& name, SessionSetup setup = {});

  std::filesystem::path Dir;
  std::ostringstream Out;
  std::unique_ptr<Dos> Services;
  View Shown;
  std::unique_ptr<HostSession> Session;
  uint64_t Now = 1000;  // the host's clock, ns

  // The host's loop: wakes the session when it asks, until the frame shown
  // (or run) is at least this one, or the session waits for an event.
  // False when it waits or the program ended first.
  bool RunTo(uint32_t frame);
  // The host's clock moves on by ns, calling in whenever the session asks.
  void Wait(uint64_t ns);
  uint32_t Frame() { return Session->Machine().Frame(); }

  void Key(HostKey key, char32_t ch = 0, bool repeat = false, KeyModifiers mods = {});
  // Runs the frames of the seek asked for, to its landing.
  void Land();
};

}  // namespace fake
