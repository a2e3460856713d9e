// The host's own lines over the presented picture: a short message for a few
// seconds (a screenshot saved, a GIF begun or saved, a file that cannot be
// written and why), the first-minute hint of a new game, and a small steady
// mark while a GIF or a recording is being written. Like the pause banner,
// they are drawn over the picture the host presents only, never into the
// game's screen, so screenshots, GIFs, dumps and recordings never show them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/session/host_picture.h"

// How long a message shows, on the host's clock.
constexpr uint64_t MessageShowNs = 3000000000ull;
// How long the first-minute hint shows at most.
constexpr uint64_t HintShowNs = 20000000000ull;

// The hint of a new game's first seconds.
extern const char* const FleetHintText;

// The messages' words.
std::string ScreenshotSavedText(const std::string& path);
std::string GifStartedText();
std::string GifSavedText(const std::string& path, uint32_t frames);
// what: "the screenshot", "the GIF", "the recording"; reason: the system's.
std::string CannotWriteText(const std::string& what, const std::string& path,
                            const std::string& reason);

class HostMessages {
 public:
  // The line shown from now for forNs, in place of the one before.
  void Say(std::string line, uint64_t nowNs, uint64_t forNs = MessageShowNs);
  // The line goes now, if it is this one.
  void Withdraw(const std::string& line);
  // The marks: a GIF is being written; a recording is.
  void SetGifMark(bool on) { gif_ = on; }
  void SetRecordingMark(bool on) { recording_ = on; }

  // The line shown at that moment; empty when none.
  std::string Line(uint64_t nowNs) const;
  // Something is drawn over the picture at that moment.
  bool Shows(uint64_t nowNs) const;
  // When what is drawn changes next by itself (the line goes); none: never.
  std::optional<uint64_t> ChangesAt(uint64_t nowNs) const;
  // Draws the line along the bottom of the picture and the marks in the top
  // right corner of the battle view.
  void Draw(RgbPicture& pic, uint64_t nowNs) const;

 private:
  std::string line_;
  uint64_t until_ = 0;
  bool gif_ = false;
  bool recording_ = false;
};

// A line broken at its blanks or after the slashes of a path (a word too
// long alone, anywhere) into lines of at most this many characters.
std::vector<std::string> WrapLine(const std::string& utf8, size_t columns);
