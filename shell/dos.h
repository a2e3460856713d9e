// The operating-system services the game relies on: files, standard output,
// the first command-line argument and the end of the program.
//
// Files live in two directories: the data directory, which is only read, and
// the player's directory, where every file is created or appended. A file
// opened for reading is looked up in the player's directory first, so that a
// player's own file replaces the shipped one of the same name. A game run in
// a directory that holds its data uses that one directory for both.
//
// The game spells its paths the DOS way ("ep\dir.dat"). Both separators are
// accepted; each path component that does not exist as spelled is matched
// without regard to case, so data copied from a case-insensitive disk works.
// Text files are written with CR LF line ends; reading accepts CR LF and LF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>
#include <string>

// A fatal run-time error: "Runtime error NNN at XXXX:XXXX." and exit code NNN.
// 2 file not found, 3 path not found, 4 too many open files, 5 access denied,
// 100 read past the end of a file or a failed read, 101 disk write error,
// 203 heap overflow, 207 invalid floating-point operation.
struct RunError {
  int Code;
  uint32_t Place = 0;  // segment:offset of the fault, as shown in the message
};

// A data set that does not fit one of the game's fixed stores (pictures,
// picture points, animation pixels): the message names the file and the
// limit; the program writes it and ends with exit code 1.
struct CapacityStop {
  std::string Message;
};

// An orderly stop of the program with an exit code; its text has already been written.
struct ProgramStop {
  int Code;
};

// The 32-bit "place" of a fault, built from a unit number and an offset.
constexpr uint32_t FaultPlace(uint16_t unit, uint16_t offset) {
  return (static_cast<uint32_t>(unit) << 16) | offset;
}

// A heap block for one T, value-initialised; a refused block is RunError 203
// (heap overflow) at place.
template <typename T>
std::unique_ptr<T> HeapBlock(uint32_t place) {
  std::unique_ptr<T> block(new (std::nothrow) T());
  if (!block) throw RunError{203, place};
  return block;
}

// A file opened for reading bytes.
struct ByteFile {
  std::FILE* Handle = nullptr;
  std::string Name;  // the DOS name it was opened by
  ~ByteFile();
};

// A text file opened for reading lines.
struct TextFile {
  std::FILE* Handle = nullptr;
  std::string Name;    // the DOS name it was opened by
  uint32_t Place = 0;  // of the open: a failed read is reported there
  ~TextFile();
};

// The file behind the last fatal error of a file operation.
struct FileFault {
  std::string Name;  // the DOS name; empty: none
  int Code = 0;
  bool Writing = false;
  bool ReadFailed = false;  // the host could not read it (not its end)
  std::string Reason;       // the system's reason an open failed; empty: none known
};

class Dos {
 public:
  // One directory for both, as on DOS.
  Dos(std::filesystem::path workDir, std::ostream& out, std::string firstArg)
      : Dos(workDir, workDir, out, std::move(firstArg)) {}
  Dos(std::filesystem::path dataDir, std::filesystem::path homeDir, std::ostream& out,
      std::string firstArg)
      : dataDir_(std::move(dataDir)),
        homeDir_(std::move(homeDir)),
        out_(&out),
        firstArg_(std::move(firstArg)) {}

  // The host path that a DOS path is read from: in the player's directory
  // when it is there, otherwise in the data directory.
  std::filesystem::path HostPath(const std::string& dosName) const;
  // The host path that a DOS path is written to, in the player's directory.
  std::filesystem::path WritePath(const std::string& dosName) const;
  const std::filesystem::path& DataDir() const { return dataDir_; }
  const std::filesystem::path& HomeDir() const { return homeDir_; }
  // The last fatal file error, for the host to explain.
  const FileFault& Fault() const { return fault_; }
  // The last open that TryOpenRead was refused, which the game handles
  // itself (the background picture): empty Name when there was none.
  const FileFault& RefusedOpen() const { return refused_; }

  // Only regular files are opened: a directory, a FIFO or a device gives 5
  // (access denied), so that no file can make the game wait for ever.
  // Byte files. Failures are fatal: RunError 2 (file), 3 (directory), 5 (access
  // denied), 100 (past the end, or a failed read).
  void OpenRead(const std::string& name, ByteFile& f, uint32_t place = 0) const;
  // The result code of opening for reading, for callers that test it (0 = opened).
  int TryOpenRead(const std::string& name, ByteFile& f) const;
  void Read(ByteFile& f, void* buffer, size_t n, uint32_t place = 0) const;
  uint8_t ReadByte(ByteFile& f, uint32_t place = 0) const;
  uint16_t ReadWord(ByteFile& f, uint32_t place = 0) const;  // little-endian
  void Skip(ByteFile& f, size_t n, uint32_t place = 0) const;
  void Close(ByteFile& f) const;

  // Text files for reading: lines of at most 255 characters. A failed read is
  // RunError 100, never taken for the end of the file.
  void OpenText(const std::string& name, TextFile& f, uint32_t place = 0) const;
  std::string ReadLine(TextFile& f) const;
  bool Eof(TextFile& f) const;
  void Close(TextFile& f) const;

  // Text files for writing. The results are DOS error codes, 0 on success.
  int CreateText(const std::string& name) const;  // an existing file is emptied
  // Appends text and CR LF. Returns the result of the open (2 when the file
  // does not exist); a failed write after a good open is RunError 101.
  int AppendLine(const std::string& name, const std::string& text, uint32_t place = 0) const;
  // Appends text and CR LF, ignoring a failed write. Returns the result of the open.
  int AppendLineQuiet(const std::string& name, const std::string& text) const;

  // Standard output: the text as one line. A failed write is RunError 101.
  void WriteLine(const std::string& text) const;
  // The same, ignoring a failed write: for the text of a stop that is already under way.
  void WriteLineQuiet(const std::string& text) const;
  std::ostream& Out() const { return *out_; }

  // The first command-line argument, empty when there is none.
  const std::string& FirstArgument() const { return firstArg_; }

 private:
  int ReadChar(TextFile& f) const;
  [[noreturn]] void Fail(const std::string& name, int code, uint32_t place,
                         bool writing = false) const;
  // Error 100: past the end, or (hostError) a read that failed.
  [[noreturn]] void FailRead(const std::string& name, uint32_t place, bool hostError) const;

  std::filesystem::path dataDir_;
  std::filesystem::path homeDir_;
  std::ostream* out_;
  std::string firstArg_;
  mutable FileFault fault_;
  mutable FileFault refused_;
  mutable std::string openReason_;  // of the last open that failed
};

// The message line of a run-time error.
std::string RunErrorText(const RunError& e);
