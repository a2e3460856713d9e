// Whole files as bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Reads the whole file; on failure returns false with a message in error.
bool ReadBytes(const std::filesystem::path& path, Bytes& bytes, std::string& error);

// Writes the whole file, replacing it; on failure returns false with a message in error.
bool WriteBytes(const std::filesystem::path& path, const Bytes& bytes, std::string& error);
