/*
 * Moves whole files between disk and Bytes through the platform's text-based readers and writers,
 * putting the path in front of any reason they give for a failure.
 */
#include "tools/common/byte_files.h"

#include "platform/files/input_file.h"
#include "platform/files/output_file.h"

bool ReadBytes(const std::filesystem::path& path, Bytes& bytes, std::string& error) {
  std::string text;
  std::string reason;
  if (!ReadRegularFile(path.string(), kMaxDataFileBytes, text, reason)) {
    error = "cannot read " + path.string() + ": " + reason;
    return false;
  }
  // Reached only after a full read, so a failure leaves the caller's bytes untouched.
  bytes.assign(text.begin(), text.end());
  return true;
}

bool WriteBytes(const std::filesystem::path& path, const Bytes& bytes, std::string& error) {
  std::string reason;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!WriteWholeFile(path.string(), text, reason)) {
    error = "cannot write " + path.string() + ": " + reason;
    return false;
  }
  return true;
}
