// A file the programs write, whole or not at all.
//
// A regular file (or one not there yet) is written into a temporary file
// beside it, flushed, and renamed over it only once everything is written: a
// failed write leaves the file as it was, or absent, never cut short. A
// symbolic link is followed, so the file it names is replaced and the link
// stays. A device or a FIFO (/dev/stdout, a pipe) is written straight. The
// only file ever removed is the program's own temporary one.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Abandon(); }

  // Starts writing path. With replace false, a file that is there already is
  // left alone (errno is then EEXIST) and the name is held for this one. False
  // when it cannot be written, with Reason() saying why.
  bool Open(const std::string& path, bool replace = true);
  bool IsOpen() const { return file_ != nullptr; }
  std::FILE* File() const { return file_; }
  // Writes bytes; false (with the reason kept) when they could not be.
  bool Write(std::string_view bytes);
  // Flushes and closes the file and puts it in place. False, with the reason,
  // when anything could not be written: the target is then as it was.
  bool Commit();
  // Drops what was written: the temporary file goes, the target stays.
  void Abandon();
  // The system's reason for the last failure ("No space left on device").
  const std::string& Reason() const { return reason_; }

 private:
  bool Fail();

  std::FILE* file_ = nullptr;
  std::string target_;     // the file that is replaced at the end
  std::string temporary_;  // empty when written straight
  bool heldName_ = false;  // an empty file made at target_ to hold its name
  std::string reason_;
};

// Writes bytes to path whole or not at all; false with the reason set.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& reason);

// Writes text that was asked for (--help, --version) to standard output and
// flushes it. False when it could not be written, said on standard error as
// "PROGRAM: cannot write the standard output: REASON".
bool WriteStandardOutput(std::string_view program, std::string_view text);
