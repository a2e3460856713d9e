/*
 * Chooses the data and player directories and words the messages about them. ThisHost collects the
 * fallback places from the process, and FindDirectories weighs them against options and
 * environment. HoldsGameData is the one test for a data directory, shared by the search,
 * InstalledData and NoGameDataNote. The functions that word a message return an empty string when
 * there is nothing to report.
 */
#include "platform/files/directories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "shell/dos.h"

#ifndef KESTROM_INSTALL_DATA_DIR
#define KESTROM_INSTALL_DATA_DIR "/usr/local/share/kestrom"
#endif

namespace fs = std::filesystem;

namespace {

// An environment variable that is set and not empty.
const char* Variable(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  return value && *value ? value : nullptr;
}

fs::path Absolute(const fs::path& p, const fs::path& workDir) {
  return (p.is_absolute() ? p : workDir / p).lexically_normal();
}

// A directory given by the user keeps no trailing separator, so that the
// messages name it as it is spelled elsewhere.
fs::path Tidy(fs::path p) {
  std::string s = p.string();
  // Stops at one character, so the root "/" stays.
  while (s.size() > 1 && s.back() == '/')
    s.pop_back();
  return s;
}

// Lets a copy named GAME2.PAL match too. The casts matter because tolower is undefined for
// negative char values other than EOF.
bool SameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

HostPlaces ThisHost(const char* argv0) {
  HostPlaces host;
  std::error_code ec;
  host.WorkDir = fs::current_path(ec);
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // Without a slash argv0 was found through PATH and tells nothing of the directory, so ProgramDir
  // then stays empty.
  if (ec && argv0 && std::string(argv0).find('/') != std::string::npos)
    program = Absolute(argv0, host.WorkDir);
  if (!program.empty()) host.ProgramDir = program.parent_path();
  host.InstallData = KESTROM_INSTALL_DATA_DIR;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) host.UserHome = user->pw_dir;
  return host;
}

fs::path InstalledData(const HostPlaces& host) {
  if (!host.ProgramDir.empty()) {
    // A program in /opt/k/bin gives /opt/k/share/kestrom.
    const fs::path beside = (host.ProgramDir / ".." / "share" / "kestrom").lexically_normal();
    if (HoldsGameData(beside)) return beside;
  }
  return host.InstallData;
}

bool HoldsGameData(const fs::path& dir) {
  std::error_code ec;
  // A directory that is missing or cannot be opened sets ec and yields the end iterator, so the
  // answer is false.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    if (SameLetters(entry.path().filename().string(), "game2.pal") && entry.is_regular_file(ec))
      return true;
  }
  return false;
}

Directories FindDirectories(const DirectoryOptions& options, const EnvLookup& env,
                            const HostPlaces& host) {
  Directories d;
  // Set only when the working directory was chosen by its contents: naming the same directory with
  // --data or KESTROM_DATA does not by itself bring the player's files there.
  bool fromWorkDir = false;
  if (!options.Data.empty()) {
    d.Data = Absolute(options.Data, host.WorkDir);
  } else if (const char* data = Variable(env, "KESTROM_DATA")) {
    d.Data = Absolute(data, host.WorkDir);
  } else if (HoldsGameData(host.WorkDir)) {
    d.Data = host.WorkDir;
    fromWorkDir = true;
  } else {
    // Taken even when it holds no data; NoGameDataNote can word that for the user.
    d.Data = InstalledData(host);
  }

  if (!options.Home.empty()) {
    d.Home = Absolute(options.Home, host.WorkDir);
  } else if (const char* home = Variable(env, "KESTROM_HOME")) {
    d.Home = Absolute(home, host.WorkDir);
  } else if (fromWorkDir) {
    d.Home = host.WorkDir;
  } else if (const char* xdg = Variable(env, "XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
    d.Home = fs::path(xdg) / "kestrom";  // a relative one is to be ignored
  } else if (const char* user = Variable(env, "HOME"); user && fs::path(user).is_absolute()) {
    d.Home = fs::path(user) / ".local" / "share" / "kestrom";  // a relative one too
  } else if (!host.UserHome.empty()) {
    d.Home = host.UserHome / ".local" / "share" / "kestrom";
  } else {
    d.Home = host.WorkDir;
  }
  // lexically_normal keeps a trailing separator, so /games/ and /games would differ; after Tidy,
  // comparing Home with Data works on one spelling.
  d.Data = Tidy(d.Data.lexically_normal());
  d.Home = Tidy(d.Home.lexically_normal());
  return d;
}

void MakePlayerDirectory(const Directories& dirs) {
  std::error_code ec;
  if (dirs.Home != dirs.Data && !fs::is_directory(dirs.Home, ec))
    fs::create_directories(dirs.Home, ec);
}

std::string UnusablePlayerDirectory(const std::string& program, const fs::path& home) {
  struct stat about {};
  int fault = 0;
  // The first fault found wins, and errno is read right after the call that set it. Creating a
  // file needs both write and search permission on the directory, hence W_OK with X_OK.
  if (stat(home.c_str(), &about) != 0)
    fault = errno;
  else if (!S_ISDIR(about.st_mode))
    fault = ENOTDIR;
  else if (access(home.c_str(), W_OK | X_OK) != 0)
    fault = errno;
  if (fault == 0) return "";
  return program + ": cannot keep the player's files in " + home.string() + ": " +
         std::strerror(fault) + "; playing on without logs, screenshots and recordings";
}

std::string NoGameDataNote(const std::string& program, const fs::path& data,
                           const HostPlaces& host) {
  if (HoldsGameData(data)) return "";
  return program + ": " + data.string() +
         " holds no game data (no game2.pal); the installed data is in " +
         InstalledData(host).string();
}

std::string FileFaultNote(const std::string& program, const Dos& dos, int code) {
  // One directory in both roles is named once.
  std::string where = dos.HomeDir() == dos.DataDir()
                          ? dos.DataDir().string()
                          : dos.HomeDir().string() + " and " + dos.DataDir().string();
  auto cannotOpen = [&](const FileFault& f) {
    return program + ": cannot open " + f.Name + (f.Reason.empty() ? "" : ": " + f.Reason) +
           " (looked in " + where + ")";
  };
  // The background picture ends the game without a word of its own.
  if (code == 0 && !dos.RefusedOpen().Name.empty()) return cannotOpen(dos.RefusedOpen());
  const FileFault& f = dos.Fault();
  // A recorded fault counts only when the game ended with that same code.
  if (f.Name.empty() || f.Code != code) return "";
  // Tested before the code, so a failed write is reported as one even with code 100.
  if (f.Writing)
    return program + ": cannot write " + f.Name + " (in " + dos.HomeDir().string() + ")";
  if (code == 100)
    return program + ": cannot read " + f.Name +
           (f.ReadFailed ? ": a read failed (" : ": it ends early (") +
           dos.HostPath(f.Name).string() + ")";
  return cannotOpen(f);
}
