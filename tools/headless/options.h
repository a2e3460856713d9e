// kestrom-headless's command line: its options, its help and its usage faults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/directories.h"
#include "tools/headless/gif_clips.h"

constexpr int kUsageError = 64;

// An output of one frame: --dump N:FILE or --state N:FILE.
struct FrameFile {
  uint32_t Frame = 0;
  std::string Path;
  const char* Option = "";
  bool Written = false;
};

struct RunnerOptions {
  DirectoryOptions Dirs;
  std::optional<uint64_t> Seed;
  std::string ScriptPath;
  uint32_t Frames = 0;
  std::string Arg;
  bool NoMouse = false;
  std::vector<FrameFile> Dumps;
  std::vector<FrameFile> States;
  GifClips Gifs;
  std::string WavPath;  // --wav FILE: the run's sound
};

// "--dump 12:shot.png", as messages name an output.
std::string Named(const FrameFile& f);

// Reads the command line into o. Returns the exit code to end with at once
// (0 after --help or --version, 1 when that text could not be written, 64
// after a usage fault said on standard error), or nullopt to run.
std::optional<int> ParseRunnerOptions(int argc, char** argv, RunnerOptions& o);

// A usage fault: the line and the help on standard error; returns 64.
int Usage(const std::string& what);
