/*
 * Starts the tool in a child process and collects what it shows, in two ways that share ExecTool
 * and ExitStatus. RunTool is one shot: it puts the input in a temporary folder, points the child's
 * standard streams at files there, waits, and reads the files back. TerminalSession keeps the
 * child alive on a pseudo-terminal; ReadSome gathers its output in screen_, WaitFor searches that
 * from mark_ onwards, and Finish reaps the child and records status_.
 */
#include "tool_runner.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tooltest {

namespace {

// Runs in the forked child and never returns, so the child cannot go on into the test's code or
// run the destructor that removes the parent's temporary folder.
[[noreturn]] void ExecTool(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& environment) {
  // An empty value removes the variable instead of setting it to nothing.
  for (const auto& [name, value] : environment) {
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<char*> argv{const_cast<char*>(TEXCALC_TOOL)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(TEXCALC_TOOL, argv.data());
  // Reached only when execv fails. _exit skips exit handlers and stream buffers copied from the
  // parent, whose pending output would otherwise appear twice.
  _exit(127);
}

// Death by a signal gives -1, not 128 plus the signal number, so a 130 seen by a test is an exit
// code the tool itself returned.
int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Waits for the tool to end; one that hangs is killed after two minutes, so
// that a fault fails its test instead of stalling the suite.
int WaitOrKill(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return ExitStatus(status);
    usleep(5000);
  }
  kill(pid, SIGKILL);
  // Reaps the killed child so that it does not stay behind as a zombie.
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const std::string& path, const std::string& content) {
  // The temporary stream is flushed and closed at the end of the statement, so a tool started next
  // reads the full content.
  std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

TempFolder::TempFolder() {
  // mkdtemp replaces the X's in place, so this must be a writable array. If it fails, path_ stays
  // empty, which RunTool checks for.
  char name[] = "/tmp/texcalc_tool_XXXXXX";
  if (mkdtemp(name) != nullptr) path_ = name;
}

TempFolder::~TempFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// Files instead of pipes let the tool write any amount without blocking while nobody reads.
ToolRun RunTool(const std::vector<std::string>& args, const RunSettings& settings) {
  TempFolder folder;
  ToolRun run;
  if (folder.Path().empty()) return run;
  const std::string in = folder / "in", out = folder / "out", err = folder / "err";
  WriteFile(in, settings.input);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(open(in.c_str(), O_RDONLY), 0);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    if (settings.fileSizeLimit) {
      // Standard output and error must still be written: they are opened
      // before the limit and written far below it in the tests.
      const rlimit limit{static_cast<rlim_t>(*settings.fileSizeLimit),
                         static_cast<rlim_t>(*settings.fileSizeLimit)};
      // Set in the child only, so the test's own writes stay unlimited. A write past the limit
      // raises SIGXFSZ, which ends a process by default, or fails with EFBIG when that signal is
      // ignored.
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    ExecTool(args, settings.environment);
  }
  // A tool that ends early stays unreaped until WaitOrKill, so its process number cannot pass to
  // another process that would get the signal.
  if (pid > 0 && settings.interruptAfterMs > 0) {
    usleep(static_cast<useconds_t>(settings.interruptAfterMs) * 1000);
    kill(pid, SIGINT);
  }
  if (pid > 0) run.status = WaitOrKill(pid);
  run.out = Slurp(out);
  run.err = Slurp(err);
  return run;
}

TerminalSession::TerminalSession(const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& environment) {
  winsize size{};
  size.ws_row = 40;
  size.ws_col = 100;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) {
    // The caller's entries come second so that they can replace TERM.
    std::map<std::string, std::string> env{{"TERM", "xterm"}};
    for (const auto& [name, value] : environment) env[name] = value;
    ExecTool(args, env);
  }
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0 && status_ == -1) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void TerminalSession::Type(const std::string& keys) {
  size_t done = 0;
  while (done < keys.size()) {
    // A terminal may accept only part of the keys at once, so the rest is sent in further rounds.
    const ssize_t n = write(master_, keys.data() + done, keys.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

// Appends what the terminal shows within `timeoutMs`; false when nothing
// came or the terminal closed.
bool TerminalSession::ReadSome(int timeoutMs) {
  pollfd ready{master_, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  // On Linux, reading the master side fails with EIO once the last process has closed the
  // terminal, so an error here is also the normal end.
  if (n <= 0) return false;
  screen_.append(buffer, static_cast<size_t>(n));
  return true;
}

bool TerminalSession::WaitFor(const std::string& text, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    const size_t found = screen_.find(text, mark_);
    if (found != std::string::npos) {
      // Moving past the match keeps one occurrence from satisfying two waits: on "ab ab", waiting
      // twice for "ab" leaves mark_ at 2, then 5.
      mark_ = found + text.size();
      return true;
    }
    ReadSome(50);
  }
  // The last read may have brought the text just as time ran out, so look once more.
  const size_t found = screen_.find(text, mark_);
  if (found == std::string::npos) return false;
  mark_ = found + text.size();
  return true;
}

int TerminalSession::Finish(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    // Reading goes on while waiting, because a tool blocked on a full terminal buffer would never
    // exit.
    ReadSome(50);
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = ExitStatus(status);
      // Output written just before the exit may still be buffered; take it all without waiting.
      while (ReadSome(0)) {
      }
      return status_;
    }
  }
  if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = ExitStatus(status);
  return status_;
}

}  // namespace tooltest
