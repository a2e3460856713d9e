// Helpers for the tests of the data tools: the data set the build drew, fresh
// scratch folders and running a tool with its exit code and error text.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/common/byte_files.h"
#include "tools/common/ep_file.h"
#include "tools/common/pal_file.h"

inline std::filesystem::path BuiltData() {
  return KESTROM_DATA_DIR;
}

inline Bytes ReadOrFail(const std::filesystem::path& path) {
  Bytes bytes;
  std::string error;
  if (!ReadBytes(path, bytes, error)) ADD_FAILURE() << error;
  return bytes;
}

inline EpPicture ReadEpOrFail(const std::filesystem::path& path) {
  EpPicture picture;
  std::string error;
  if (!DecodeEp(ReadOrFail(path), picture, error)) ADD_FAILURE() << path << ": " << error;
  return picture;
}

inline Palette BuiltPalette() {
  Palette palette;
  std::string error;
  EXPECT_TRUE(DecodePalette(ReadOrFail(BuiltData() / "game2.pal"), palette, error)) << error;
  return palette;
}

// An empty folder of its own for the running test (and the given use).
inline std::filesystem::path FreshDir(const std::string& use = "files") {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("kestrom_" + std::string(test->test_suite_name()) + "_" + test->name() + "_" + use);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string Quoted(const std::filesystem::path& p) {
  return "'" + p.string() + "'";
}

// Runs a command line; returns its exit code and leaves what it wrote to
// standard error in errorText.
inline int RunTool(const std::string& commandLine, std::string& errorText) {
  const std::filesystem::path errFile = FreshDir("stderr") / "stderr.txt";
  const int status = std::system((commandLine + " 2>" + Quoted(errFile)).c_str());
  const Bytes err = ReadOrFail(errFile);
  errorText.assign(err.begin(), err.end());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
