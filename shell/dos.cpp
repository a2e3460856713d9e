#include "shell/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The DOS error code for a file that could not be opened at path, from the
// host's error number.
int OpenErrorCode(const fs::path& path, int error) {
  switch (error) {
    case ENOENT: {
      std::error_code ec;
      fs::path parent = path.parent_path();
      return !parent.empty() && !fs::is_directory(parent, ec) ? 3 : 2;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    default:
      return 5;  // access denied: no permission, a directory, a read-only disk
  }
}

// The system's words for a file that is there but is no regular file.
const char* NotRegularReason(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? "Is a directory" : "Not a regular file";
}

// Opens path with the given open flags as a stream of the given mode, and
// only when it is a regular file: a FIFO or a device (which may never end or
// never answer) and a directory are refused with 5, access denied. The open
// itself never waits: a FIFO is opened without blocking and then refused.
// reason: the system's reason when it cannot.
std::FILE* OpenRegular(const fs::path& path, int flags, const char* mode, int& code,
                       std::string& reason) {
  reason.clear();
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    reason = std::strerror(error);
    code = OpenErrorCode(path, error);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    reason = NotRegularReason(st);
    ::close(fd);
    code = 5;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, mode);
  if (!f) {
    reason = std::strerror(errno);
    ::close(fd);
    code = 4;
    return nullptr;
  }
  code = 0;
  return f;
}

// Opening for appending fails when the file does not exist: 2, whatever the
// reason it is missing; 5 when it is there and may not be written.
std::FILE* OpenAppend(const fs::path& path, int& code, std::string& reason) {
  std::FILE* h = OpenRegular(path, O_WRONLY | O_APPEND, "ab", code, reason);
  if (!h && code != 5) code = 2;
  return h;
}

}  // namespace

ByteFile::~ByteFile() {
  if (Handle) std::fclose(Handle);
}

TextFile::~TextFile() {
  if (Handle) std::fclose(Handle);
}

namespace {

// The host path of a DOS path below root.
fs::path Resolve(const fs::path& root, const std::string& dosName) {
  fs::path p = root;
  size_t i = 0;
  while (i <= dosName.size()) {
    size_t j = dosName.find_first_of("\\/", i);
    if (j == std::string::npos) j = dosName.size();
    std::string part = dosName.substr(i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") {
      if (j == dosName.size()) break;
      continue;
    }
    fs::path exact = p / part;
    std::error_code ec;
    if (!fs::exists(exact, ec) && fs::is_directory(p, ec)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(p, ec)) {
        if (SameNoCase(entry.path().filename().string(), part)) {
          exact = entry.path();
          break;
        }
      }
    }
    p = exact;
  }
  return p;
}

}  // namespace

fs::path Dos::HostPath(const std::string& dosName) const {
  if (homeDir_ != dataDir_) {
    fs::path own = Resolve(homeDir_, dosName);
    std::error_code ec;
    if (fs::is_regular_file(own, ec)) return own;
  }
  return Resolve(dataDir_, dosName);
}

fs::path Dos::WritePath(const std::string& dosName) const {
  return Resolve(homeDir_, dosName);
}

void Dos::Fail(const std::string& name, int code, uint32_t place, bool writing) const {
  fault_ = FileFault{name, code, writing, false, writing ? "" : openReason_};
  throw RunError{code, place};
}

void Dos::FailRead(const std::string& name, uint32_t place, bool hostError) const {
  fault_ = FileFault{name, 100, false, hostError, ""};
  throw RunError{100, place};
}

int Dos::TryOpenRead(const std::string& name, ByteFile& f) const {
  Close(f);
  f.Name = name;
  int code = 0;
  f.Handle = OpenRegular(HostPath(name), O_RDONLY, "rb", code, openReason_);
  if (!f.Handle) refused_ = FileFault{name, code, false, false, openReason_};
  return code;
}

void Dos::OpenRead(const std::string& name, ByteFile& f, uint32_t place) const {
  int code = TryOpenRead(name, f);
  if (code == 0) return;
  refused_ = FileFault{};  // not handled by the game: a fatal fault
  Fail(name, code, place);
}

void Dos::Read(ByteFile& f, void* buffer, size_t n, uint32_t place) const {
  if (n == 0) return;
  if (f.Handle && std::fread(buffer, 1, n, f.Handle) == n) return;
  FailRead(f.Name, place, f.Handle && std::ferror(f.Handle));
}

uint8_t Dos::ReadByte(ByteFile& f, uint32_t place) const {
  uint8_t b = 0;
  Read(f, &b, 1, place);
  return b;
}

uint16_t Dos::ReadWord(ByteFile& f, uint32_t place) const {
  uint8_t b[2];
  Read(f, b, 2, place);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

void Dos::Skip(ByteFile& f, size_t n, uint32_t place) const {
  uint8_t scratch[64];
  while (n > 0) {
    size_t k = std::min(n, sizeof scratch);
    Read(f, scratch, k, place);
    n -= k;
  }
}

void Dos::Close(ByteFile& f) const {
  if (f.Handle) std::fclose(f.Handle);
  f.Handle = nullptr;
}

void Dos::OpenText(const std::string& name, TextFile& f, uint32_t place) const {
  Close(f);
  int code = 0;
  f.Handle = OpenRegular(HostPath(name), O_RDONLY, "rb", code, openReason_);
  f.Name = name;
  f.Place = place;
  if (!f.Handle) Fail(name, code, place);
}

// A character of a text file; a failed read is a fatal error, not the end.
int Dos::ReadChar(TextFile& f) const {
  int ch = std::fgetc(f.Handle);
  if (ch == EOF && std::ferror(f.Handle)) FailRead(f.Name, f.Place, true);
  return ch;
}

std::string Dos::ReadLine(TextFile& f) const {
  // A line ends at LF (a CR before it is dropped) or at the end of the file.
  // Like a Pascal string, at most 255 characters are kept; the rest of the
  // line is skipped.
  std::string line;
  if (!f.Handle) return line;
  for (;;) {
    int ch = ReadChar(f);
    if (ch == EOF || ch == '\n') break;
    if (ch == '\r') {
      int next = ReadChar(f);
      if (next == '\n' || next == EOF) break;
      std::ungetc(next, f.Handle);
    }
    if (ch == 0x1A) {  // Ctrl-Z ends a DOS text file
      std::fseek(f.Handle, 0, SEEK_END);
      break;
    }
    if (line.size() < 255) line.push_back(static_cast<char>(ch));
  }
  return line;
}

bool Dos::Eof(TextFile& f) const {
  if (!f.Handle) return true;
  int ch = ReadChar(f);
  if (ch == EOF || ch == 0x1A) return true;
  std::ungetc(ch, f.Handle);
  return false;
}

void Dos::Close(TextFile& f) const {
  if (f.Handle) std::fclose(f.Handle);
  f.Handle = nullptr;
}

int Dos::CreateText(const std::string& name) const {
  int code = 0;
  std::FILE* h =
      OpenRegular(WritePath(name), O_WRONLY | O_CREAT | O_TRUNC, "wb", code, openReason_);
  if (h) std::fclose(h);
  return code;
}

int Dos::AppendLine(const std::string& name, const std::string& text, uint32_t place) const {
  int code = 0;
  std::FILE* h = OpenAppend(WritePath(name), code, openReason_);
  if (!h) return code;
  bool ok = std::fwrite(text.data(), 1, text.size(), h) == text.size() &&
            std::fwrite("\r\n", 1, 2, h) == 2;
  ok = (std::fclose(h) == 0) && ok;
  if (!ok) Fail(name, 101, place, true);
  return 0;
}

int Dos::AppendLineQuiet(const std::string& name, const std::string& text) const {
  int code = 0;
  std::FILE* h = OpenAppend(WritePath(name), code, openReason_);
  if (!h) return code;
  std::fwrite(text.data(), 1, text.size(), h);
  std::fwrite("\r\n", 1, 2, h);
  std::fclose(h);
  return 0;
}

void Dos::WriteLine(const std::string& text) const {
  *out_ << text << '\n';
  out_->flush();
  if (!*out_) throw RunError{101, 0};
}

void Dos::WriteLineQuiet(const std::string& text) const {
  *out_ << text << '\n';
  out_->flush();
}

std::string RunErrorText(const RunError& e) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Runtime error %03d at %04X:%04X.", e.Code,
                static_cast<unsigned>(e.Place >> 16), static_cast<unsigned>(e.Place & 0xFFFF));
  return buf;
}
