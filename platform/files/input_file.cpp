/*
 * Loads a size-limited regular file into memory, and prepares paths and raw bytes for display.
 * ReadRegularFile checks type and size on the open descriptor, then reads to the end; KindOf words
 * the refusal of other types. Once the file is open, failures clear ok and share one way out,
 * which closes the descriptor and empties the output. AbsolutePath and Escaped stand alone.
 */
#include "platform/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return std::strerror(EISDIR);
  if (S_ISFIFO(mode)) return "not a regular file: a FIFO";
  if (S_ISSOCK(mode)) return "not a regular file: a socket";
  return "not a regular file: a device";
}

}  // namespace

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& bytes,
                     std::string& reason) {
  bytes.clear();
  // Not blocking: a FIFO without a writer must not hold the program up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  // Asks the open descriptor, not the path, so the checks hold for the very file that is read even
  // if the name is replaced meanwhile.
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) reason = std::strerror(errno);
  if (ok && !S_ISREG(st.st_mode)) {
    reason = KindOf(st.st_mode);
    ok = false;
  }
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  if (ok && static_cast<unsigned long long>(st.st_size) > maxBytes) {
    reason = tooLarge;
    ok = false;
  }
  if (ok) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  // The size from fstat only sizes the reservation; the loop runs until read returns 0 and checks
  // the limit before each append, so bytes never exceeds maxBytes.
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = std::strerror(errno);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
      reason = tooLarge;  // it grew while it was read
      ok = false;
    } else {
      bytes.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  // Swapping with an empty string gives the memory back; clear() may keep the capacity.
  if (!ok) std::string().swap(bytes);
  return ok;
}

// Under /home/u, "././a" becomes "/home/u/a"; ".." is not resolved. An empty path, or a failing
// getcwd, returns the path unchanged.
std::string AbsolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  std::string dir = cwd;
  std::string rest = path;
  while (rest.starts_with("./"))
    rest = rest.substr(2);
  return dir == "/" ? "/" + rest : dir + "/" + rest;
}

std::string Escaped(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b == '\\') {
      out += "\\\\";
    } else if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}
