// Reading a file the programs were given: a regular file only, of a bounded
// size, read whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reads the regular file at path, of at most maxBytes bytes. False when it
// cannot be read, is not a regular file (a directory, a device, a FIFO) or is
// larger, with the reason ("No such file or directory", "Is a directory",
// "not a regular file: a FIFO", "larger than 67108864 bytes").
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                     std::string& reason);

// The path as it is used: an absolute one as it stands, a relative one after
// the working directory.
std::string AbsolutePath(const std::string& path);

// Bytes from a file as a message can show them: printable ASCII as it is, a
// backslash doubled, anything else as \xHH.
std::string Escaped(std::string_view bytes);
