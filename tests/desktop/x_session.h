// What the tests of the real programs share: starting a program in a
// directory with its own environment and collecting what it wrote, and an X
// server of its own (Xvfb) driven with xdotool.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace xsession {

bool OnPath(const std::string& tool);

// Starts a program in dir with standard input from /dev/null and its standard
// output and error in files. Each entry of env is "NAME=value" to set or
// "NAME" to remove. Returns its process id.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::filesystem::path& dir, const std::filesystem::path& out,
            const std::filesystem::path& err);

// The exit code, or nullopt when the process has not ended within the time.
std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds limit);

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);

struct Finished {
  int Code = -1;  // -1: killed after the time ran out
  std::string Out;
  std::string Err;
};

// Runs a program to its end (killed after a minute) and collects its output.
Finished RunToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const std::filesystem::path& dir);

// An X server on a free display, for as long as the object lives.
class XServer {
 public:
  XServer() = default;
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty when it started, else what went wrong.
  std::string Start();
  const std::string& Display() const { return display_; }

  // Runs xdotool on the display; returns its standard output.
  std::string Xdo(const std::string& args) const;
  // The first window whose name matches the pattern, once it is shown; empty
  // when none shows within ten seconds.
  std::string Window(const std::string& namePattern) const;
  // The window's title, as a window manager would show it.
  std::string Title(const std::string& window) const;
  // What the window shows, 8-bit red, green and blue a pixel, row by row
  // (ImageMagick's import); empty when it could not be taken.
  std::vector<uint8_t> Shown(const std::string& window) const;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace xsession
