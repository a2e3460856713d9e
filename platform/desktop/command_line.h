// The desktop game's command line. Host options come first and are taken
// away; what follows is the game's own (only its first argument counts):
//
//   kestrom [options] [VERSION]
//
// "--" ends the options. Each option that takes a value accepts it as the
// next argument or after "=" (--scale=3). An option wins over its
// KESTROM_* variable. A file or directory named here means the working
// directory's when it is relative: the parser makes every name absolute.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/settings.h"
#include "platform/files/directories.h"

struct CommandLine {
  DirectoryOptions Dirs;
  std::optional<int> Scale;
  std::optional<bool> Fullscreen;  // --fullscreen true, --window false
  bool SquarePixels = false;
  bool NoAutoPause = false;
  bool Mute = false;
  std::optional<int> Volume;  // 0 .. 100
  std::string RecordPath;
  std::string ReplayPath;
  bool Help = false;
  bool Version = false;
  std::vector<std::string> GameArguments;
};

// The usage text, for --help on standard output and for a wrong command line
// on standard error.
extern const char* const DesktopUsage;

// The exit code of a wrong command line (EX_USAGE).
constexpr int UsageExitCode = 64;

// Parses the arguments after the program's name, relative names taken from
// workDir. On a fault returns false and says what is wrong in error.
bool ParseCommandLine(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                      CommandLine& out, std::string& error);

// The same from the process's working directory.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);

// --data must name a directory that is there: false with error set when not,
// so that nothing starts.
bool CheckDataOption(const CommandLine& line, std::string& error);

// The options' settings over those of the environment.
void ApplyCommandLine(const CommandLine& line, DesktopSettings& settings);
