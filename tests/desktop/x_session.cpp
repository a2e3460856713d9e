/*
 * Runs programs as child processes with their output in files, waits for them by polling, and
 * drives an X server through shell commands. RunToEnd joins the steps: Spawn starts the child,
 * WaitExit polls it, and a child that outlasts the limit is killed before its files are read.
 * XServer works through display_, which Start fills in, so Start must have succeeded before the
 * other methods are of use. Their arguments go into a shell line as they stand.
 */
#include "x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

#include "support/fixture.h"

namespace fs = std::filesystem;

namespace xsession {

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& dir, const fs::path& out, const fs::path& err) {
  pid_t pid = fork();
  // The parent leaves here, with -1 when fork failed. The child must go on to execvp or _exit, or
  // a second copy of the test would run on.
  if (pid != 0) return pid;
  // Comes before the files are opened, so a relative path in out or err counts from dir.
  if (chdir(dir.c_str()) != 0) _exit(126);
  int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(o, 1);
  dup2(e, 2);
  int nul = open("/dev/null", O_RDONLY);
  dup2(nul, 0);
  for (const std::string& v : env) {
    if (v.find('=') == std::string::npos)
      unsetenv(v.c_str());
    else
      putenv(const_cast<char*>(v.c_str()));
  }
  std::vector<char*> argv;
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    // WNOHANG gives 0 while the child runs. A match also reaps it, so the pid must not be waited
    // for or signalled afterwards. An end by signal counts from 128: SIGKILL, 9, gives 137.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // One last look catches a condition that came true during the final sleep, and calls done once
  // even for a limit of zero.
  return done();
}

Finished RunToEnd(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  const fs::path& dir) {
  static int counter = 0;
  const fs::path files = fixture::TempDir("output" + std::to_string(++counter));
  pid_t pid = Spawn(args, env, dir, files / "out", files / "err");
  Finished f;
  if (std::optional<int> code = WaitExit(pid, std::chrono::seconds(60))) {
    f.Code = *code;
  } else {
    // The blocking wait after SIGKILL reaps the child and makes sure it writes no more before the
    // files are read; Code keeps its -1.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  f.Out = fixture::ReadText(files / "out");
  f.Err = fixture::ReadText(files / "err");
  return f;
}

XServer::~XServer() {
  // Without this test a server that was never started would pass -1 to kill, which signals every
  // process the caller may signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

std::string XServer::Start() {
  if (!OnPath("Xvfb") || !OnPath("xdotool"))
    return "the desktop game's tests need Xvfb and xdotool (apt-get install xvfb xdotool)";
  // Xvfb picks a free display and tells its number on a pipe; it keeps the
  // pointer where a test puts it while no client is connected.
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    int nul = open("/dev/null", O_RDWR);
    dup2(nul, 1);
    dup2(nul, 2);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // While the parent held a write end, read could never see the end of the pipe, and a server that
  // fails to start would hang the loop below.
  close(fds[1]);
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (number.empty()) return "Xvfb did not start";
  display_ = ":" + number;
  return "";
}

std::string XServer::Xdo(const std::string& args) const {
  std::string cmd = "DISPLAY=" + display_ + " timeout 10 xdotool " + args + " 2>/dev/null";
  std::string out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
      out += buf;
    pclose(p);
  }
  return out;
}

std::string XServer::Window(const std::string& namePattern) const {
  // xdotool's own search by name misses a name in UTF-8 (the title the game
  // sets under a UTF-8 locale); getwindowname reads it right.
  const std::regex pattern(namePattern);
  std::string found;
  WaitFor(
      [&] {
        std::istringstream ids(Xdo("search --onlyvisible --class ."));
        for (std::string id; std::getline(ids, id);) {
          if (!id.empty() && std::regex_search(Title(id), pattern)) {
            found = id;
            return true;
          }
        }
        return false;
      },
      std::chrono::seconds(10));
  return found;
}

std::string XServer::Title(const std::string& window) const {
  std::string t = Xdo("getwindowname " + window);
  while (!t.empty() && (t.back() == '\n' || t.back() == ' '))
    t.pop_back();
  return t;
}

std::vector<uint8_t> XServer::Shown(const std::string& window) const {
  std::string cmd = "DISPLAY=" + display_ + " timeout 10 import -window " + window +
                    " -depth 8 rgb:- 2>/dev/null";
  std::vector<uint8_t> out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[65536];
    size_t n = 0;
    // fread counts bytes, so the zero bytes of dark pixels are kept; a 2 x 2 window gives 12
    // bytes.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
      out.insert(out.end(), buf, buf + n);
    pclose(p);
  }
  return out;
}

}  // namespace xsession
