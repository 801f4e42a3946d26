#include "cli/line_editor.h"

#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "cli/cancel_watcher.h"

#if TEXCALC_HAVE_LIBEDIT
#include <histedit.h>
#include <langinfo.h>
#endif

namespace cli {

namespace {

bool MakeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

std::string HistoryPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  std::string folder;
  if (state != nullptr && state[0] == '/') {
    folder = std::string(state) + "/texcalc";
  } else if (home != nullptr && home[0] == '/') {
    folder = std::string(home) + "/.local/state/texcalc";
  } else {
    return "";
  }
  return MakeFolders(folder) ? folder + "/history" : "";
}

#if TEXCALC_HAVE_LIBEDIT

namespace {

// libedit decodes typed keys by the locale; the sheet is UTF-8 whatever the
// environment says, so a locale that is not UTF-8 gives way to C.UTF-8.
void UseUtf8Keys() {
  const char* locale = std::setlocale(LC_CTYPE, "");
  if (locale == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

}  // namespace

// While a line is typed, Ctrl-C is a key of the editor rather than a signal:
// libedit retries a read that a signal interrupted, so a SIGINT at the
// prompt would only take effect with the next key. Between lines the
// terminal is as it was, and Ctrl-C is SIGINT for the tool's handler.
struct LineEditor::Impl {
  std::string historyPath;
  std::string prompt;
  EditLine* editor = nullptr;
  History* history = nullptr;
  HistEvent event{};
  bool interrupted = false;

  static Impl& Of(EditLine* editor) {
    void* data = nullptr;
    el_get(editor, EL_CLIENTDATA, &data);
    return *static_cast<Impl*>(data);
  }
  static char* Prompt(EditLine* editor) { return const_cast<char*>(Of(editor).prompt.c_str()); }
  static unsigned char Interrupt(EditLine* editor, int) {
    Of(editor).interrupted = true;
    return CC_EOF;
  }
};

LineEditor::LineEditor(std::string historyPath) : impl_(std::make_unique<Impl>()) {
  impl_->historyPath = std::move(historyPath);
  impl_->history = history_init();
  history(impl_->history, &impl_->event, H_SETSIZE, 1000);
  history(impl_->history, &impl_->event, H_SETUNIQUE, 1);
  if (!impl_->historyPath.empty()) {
    history(impl_->history, &impl_->event, H_LOAD, impl_->historyPath.c_str());
  }
  UseUtf8Keys();
  EditLine* editor = impl_->editor = el_init("texcalc", stdin, stdout, stderr);
  el_set(editor, EL_CLIENTDATA, impl_.get());
  el_set(editor, EL_PROMPT, &Impl::Prompt);
  el_set(editor, EL_EDITOR, "emacs");
  el_set(editor, EL_SIGNAL, 0);
  el_set(editor, EL_HIST, history, impl_->history);
  el_source(editor, nullptr);
  el_set(editor, EL_SETTY, "-d", "-isig", nullptr);
  // The wide form keeps the static names; the narrow one copies them and
  // never frees the copies.
  el_wset(editor, EL_ADDFN, L"texcalc-interrupt", L"drop the line being typed", &Impl::Interrupt);
  el_set(editor, EL_BIND, "^C", "texcalc-interrupt", nullptr);
}

LineEditor::~LineEditor() {
  el_end(impl_->editor);
  history_end(impl_->history);
}

LineEditor::Read LineEditor::ReadLine(const std::string& prompt, std::string& line) {
  impl_->prompt = prompt;
  impl_->interrupted = false;
  TakeInterrupt();  // a Ctrl-C pressed before the prompt is not for it
  int count = 0;
  // The terminal goes to editing mode before the prompt is shown, so that a
  // key typed as soon as it shows is already the editor's.
  el_set(impl_->editor, EL_PREP_TERM, 1);
  const char* text = el_gets(impl_->editor, &count);
  el_set(impl_->editor, EL_PREP_TERM, 0);
  if (TakeInterrupt() || impl_->interrupted) {
    el_reset(impl_->editor);
    std::fputc('\n', stdout);
    return Read::kInterrupted;
  }
  if (text == nullptr || count <= 0) return Read::kEnd;
  line.assign(text, static_cast<size_t>(count));
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return Read::kLine;
}

void LineEditor::Preset(const std::string& text) { el_push(impl_->editor, text.c_str()); }

void LineEditor::Remember(const std::string& line) {
  if (line.empty()) return;
  history(impl_->history, &impl_->event, H_ENTER, line.c_str());
  if (!impl_->historyPath.empty()) {
    history(impl_->history, &impl_->event, H_SAVE, impl_->historyPath.c_str());
  }
}

#else

// Without libedit: the prompt and plain lines from standard input.
struct LineEditor::Impl {
  std::string preset;
};

LineEditor::LineEditor(std::string) : impl_(std::make_unique<Impl>()) {}
LineEditor::~LineEditor() = default;

LineEditor::Read LineEditor::ReadLine(const std::string& prompt, std::string& line) {
  std::fputs(prompt.c_str(), stdout);
  if (!impl_->preset.empty()) std::printf("(was: %s) ", impl_->preset.c_str());
  impl_->preset.clear();
  std::fflush(stdout);
  std::cin.clear();
  if (!std::getline(std::cin, line)) return TakeInterrupt() ? Read::kInterrupted : Read::kEnd;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Read::kLine;
}

void LineEditor::Preset(const std::string& text) { impl_->preset = text; }
void LineEditor::Remember(const std::string&) {}

#endif

}  // namespace cli
