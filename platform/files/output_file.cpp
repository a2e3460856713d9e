/*
 * Writes files so that a regular target changes only by a final rename, and reports failures with
 * the system's reason. Open chooses between writing a device or FIFO straight and writing a
 * temporary file beside the target; Write then fills the stream and Commit closes it and renames.
 * Abandon undoes whatever file_, temporary_ and heldName_ still record, and it also runs from Open
 * and the destructor. Commit therefore has to clear those three once the file is in place.
 */
#include "platform/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// The mode a new file of the player's gets: 0666 under the umask.
mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once. A mask of
  // 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// "a" gives ".", "/a" gives "/" and "dir/a" gives "dir", so a name can be appended after a slash
// in each case.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a symbolic link names, followed to its end; the path itself when
// it is not a link. A link to a file not there yet names where it will be.
std::string Followed(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved)) return resolved;
  struct stat st {};
  // realpath fails for a link whose target does not exist yet, so the link is read by hand here. A
  // relative target counts from the link's own directory, not from the working directory.
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char link[PATH_MAX];
  const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
  if (n <= 0) return path;
  const std::string to(link, static_cast<size_t>(n));
  return to[0] == '/' ? to : DirectoryOf(path) + "/" + to;
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool OutputFile::Fail() {
  // A stream can fail without setting errno; EIO then stands in, so the reason never reads as
  // success.
  reason_ = std::strerror(errno != 0 ? errno : EIO);
  return false;
}

bool OutputFile::Open(const std::string& path, bool replace) {
  Abandon();
  reason_.clear();
  if (path.empty()) {
    errno = ENOENT;
    return Fail();
  }
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return Fail();
  }
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a FIFO: written straight, and never removed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0) return Fail();
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
      ::close(fd);
      return Fail();
    }
    target_ = path;
    return true;
  }
  if (exists && !replace) {
    errno = EEXIST;
    return Fail();
  }
  target_ = Followed(path);
  mode_t mode = exists ? (st.st_mode & 07777) : NewFileMode();
  if (!replace) {
    // O_EXCL makes the check and the creation one step: a file that appeared since the stat makes
    // this fail instead of being overwritten. The empty file keeps the name until Commit renames
    // over it.
    const int held = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    if (held < 0) return Fail();
    ::close(held);
    heldName_ = true;
  }
  // ".NAME.XXXXXX" beside the target, on the same file system; a long name
  // is shortened so that the temporary one stays within the limit.
  std::string name = NameOf(target_).substr(0, 200);
  std::string pattern = DirectoryOf(target_) + "/." + name + ".XXXXXX";
  // mkstemp writes the chosen name into pattern and creates the file with mode 0600, which is why
  // the wanted mode is set afterwards.
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    Fail();
    Abandon();
    return false;
  }
  temporary_ = pattern;
  ::fchmod(fd, mode);
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    // The reason is taken before close, which may change errno.
    Fail();
    ::close(fd);
    Abandon();
    return false;
  }
  return true;
}

bool OutputFile::Write(std::string_view bytes) {
  if (!file_) return false;
  // The stream buffers, so success here does not mean the bytes reached the file; a full disk may
  // only show in Commit.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) return true;
  return Fail();
}

bool OutputFile::Commit() {
  if (!file_) return false;
  errno = 0;
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  if (!ok) Fail();
  if (std::fclose(file_) != 0 && ok) ok = Fail();
  // fclose ends the stream even when it fails, so the pointer is dropped before Abandon could
  // close it again.
  file_ = nullptr;
  if (!ok) {
    Abandon();
    return false;
  }
  if (!temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail();
    Abandon();
    return false;
  }
  temporary_.clear();
  // The target is now the finished file; with the flag still set, the destructor's Abandon would
  // delete it.
  heldName_ = false;
  return true;
}

void OutputFile::Abandon() {
  // The cleanup calls may change errno, so the caller's value is kept across them.
  const int saved = errno;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  if (heldName_) ::unlink(target_.c_str());
  heldName_ = false;
  errno = saved;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& reason) {
  OutputFile file;
  const bool ok = file.Open(path) && file.Write(bytes) && file.Commit();
  if (!ok) reason = file.Reason();
  return ok;
}

bool WriteStandardOutput(std::string_view program, std::string_view text) {
  // Cleared so that an old error is not reported as the reason for this one.
  errno = 0;
  std::cout << text << std::flush;
  if (std::cout) return true;
  std::cerr << program
            << ": cannot write the standard output: " << std::strerror(errno != 0 ? errno : EIO)
            << "\n";
  return false;
}
