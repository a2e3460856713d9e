// Whole files as bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The most a data file the tools read may hold: far more than any of the
// game's (a picture is 64,000 pixels), far less than memory.
constexpr size_t kMaxDataFileBytes = 16 * 1024 * 1024;

// Reads the whole of a regular file of at most kMaxDataFileBytes; on failure
// (a directory, a device, a FIFO, a larger file among them) returns false
// with a message naming the file and the reason in error.
bool ReadBytes(const std::filesystem::path& path, Bytes& bytes, std::string& error);

// Writes the whole file, replacing it whole or not at all; on failure returns
// false with a message naming the file and the reason in error.
bool WriteBytes(const std::filesystem::path& path, const Bytes& bytes, std::string& error);
