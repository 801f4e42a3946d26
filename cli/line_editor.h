// The interactive sheet's prompt: line editing and a history kept in a file,
// through libedit when the tool was built with it, else plain reading.
#pragma once

#include <memory>
#include <string>

namespace cli {

class LineEditor {
 public:
  enum class Read { kLine, kInterrupted, kEnd };

  // `historyPath` may be empty for no history file.
  explicit LineEditor(std::string historyPath);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Shows `prompt` and reads a line without its newline: kInterrupted when
  // Ctrl-C was pressed at the prompt, kEnd at Ctrl-D or the end of input.
  Read ReadLine(const std::string& prompt, std::string& line);
  // The next ReadLine starts with `text` already typed, ready to edit.
  void Preset(const std::string& text);
  // Adds `line` to the history and saves the history file.
  void Remember(const std::string& line);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Where the history is kept: $XDG_STATE_HOME/texcalc/history, or else
// ~/.local/state/texcalc/history; the folders are created as needed. Empty
// when neither variable is set or the folder cannot be made.
std::string HistoryPath();

}  // namespace cli
