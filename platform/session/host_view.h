// What a host session needs of the backend that shows it: a window, a page,
// a fake in the tests. The backend turns its host's events into the
// session's inputs (HostSession) and does what the session asks here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/pc/pc.h"
#include "platform/session/host_picture.h"

// How writing a file went: an existing file is never replaced.
enum class FileResult : uint8_t { Written, Exists, Failed, NotHere };

// What became of the file the view wrote last, for the host's messages: its
// full path, the system's reason when it failed, the frames of a GIF closed.
struct FileReport {
  std::string Path;
  std::string Reason;
  bool Failed = false;
  uint32_t Frames = 0;
};

// The report on this file; with a reason, a failure.
inline FileReport FileReportOn(std::string path, std::string reason = {}) {
  FileReport r;
  r.Path = std::move(path);
  r.Failed = !reason.empty();
  r.Reason = std::move(reason);
  return r;
}

class HostView {
 public:
  virtual ~HostView() = default;

  // The game's screen: mode 13h opens the picture, text mode closes it.
  // False when the picture cannot be opened: the game is asked to end.
  virtual bool OpenPicture(bool graphics) = 0;
  // The screen to show. overlaid: the same screen with the host's pictures
  // over it (the banner, the help card), when they show; else null.
  virtual void Show(const Page& screen, const ColourTable& colours, const RgbPicture* overlaid) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Captures the pointer for the game, or lets it go. The backend reports
  // the outcome with HostSession::CaptureChanged (at once or later).
  virtual void Capture(bool on) = 0;
  // Ctrl+F10: lets the pointer go where the game's cursor is (driver units).
  virtual void ReleaseAt(int driverX, int driverY) = 0;
  virtual void ToggleFullscreen() = 0;

  // The screen as the named PNG file (the player's directory, a download).
  virtual FileResult SavePng(const std::string& name, const Page& screen,
                             const ColourTable& colours) = 0;
  // An animated GIF under this name from now on, its frames, its end (true
  // when it was written). NotHere: the host makes none.
  virtual FileResult StartGif(const std::string& name) = 0;
  virtual void AddGifFrame(const Page& screen, const ColourTable& colours) = 0;
  virtual void StopGif() = 0;

  // Set by the file calls above (SavePng, StartGif, AddGifFrame, StopGif).
  FileReport LastFile;
  // Sound: the samples of a frame to play after those given before (stereo
  // pairs of 16-bit samples at 48,000 a second, left first), and silence at
  // once (what is queued is dropped). A host without sound ignores both.
  virtual void PlaySound(const int16_t* pairs, size_t count) {
    (void)pairs;
    (void)count;
  }
  virtual void SilenceSound() {}
};
