// Runs the built texcalc tool as a person does: with arguments, standard
// input and an environment, or at a terminal of its own (a pseudo-terminal
// the test types into and reads from).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tooltest {

struct ToolRun {
  int status = -1;  // exit code, or -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

struct RunSettings {
  std::string input;                               // standard input
  int interruptAfterMs = 0;                        // send SIGINT (Ctrl-C) after this long
  std::optional<long> fileSizeLimit;               // RLIMIT_FSIZE in bytes: a disk that fills up
  std::map<std::string, std::string> environment;  // set on top of the test's own
};

ToolRun RunTool(const std::vector<std::string>& args, const RunSettings& settings = {});

// Names the cases of a parameterised test by their `name` field.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// The content of a file; empty when it cannot be read.
std::string Slurp(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
// The names in a folder, "." and ".." left out, sorted.
std::vector<std::string> FolderNames(const std::string& folder);

// A fresh folder under /tmp, removed with everything in it by the destructor.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The tool at a terminal: standard input, output and error are one
// pseudo-terminal of 100 columns. TERM is xterm unless `environment` says.
class TerminalSession {
 public:
  explicit TerminalSession(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& environment = {});
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession();

  void Type(const std::string& keys);
  // Reads until `text` appears in what the terminal showed after the last
  // successful wait; false when it did not within `seconds`.
  bool WaitFor(const std::string& text, double seconds = 20);
  // Everything the terminal showed so far.
  const std::string& Screen() const { return screen_; }
  // Waits for the tool to end (reading what it still shows); its exit status
  // or -1.
  int Finish(double seconds = 20);

 private:
  bool ReadSome(int timeoutMs);

  pid_t pid_ = -1;
  int master_ = -1;
  std::string screen_;
  size_t mark_ = 0;
  int status_ = -1;
};

}  // namespace tooltest
