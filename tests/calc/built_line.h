// Builds calculator lines for handler tests without the reader, and shows
// them in a readable form: "\frac{#}{#}" with '#' for each number.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "calc/codes.h"
#include "calc/ct_string.h"
#include "calc/decimal.h"

namespace calc::testing_lines {

inline constexpr const char32_t* kCommandNames[] = {
    U"\\frac", U"\\sqrt", U"\\sin",  U"\\cos", U"\\tan", U"\\asin", U"\\acos", U"\\atan",
    U"\\cosh", U"\\sinh", U"\\tanh", U"\\log", U"\\ln",  U"\\sum",  U"\\int"};

class BuiltLines {
 public:
  // The line of the given text: a command name from the table above after a
  // backslash becomes its code, and each '#' becomes a new number with the
  // next of the values.
  CTString Line(const std::u32string& text, const std::vector<Decimal>& values = {}) {
    CTString line(&context_);
    auto value = values.begin();
    for (size_t i = 0; i < text.size();) {
      if (text[i] == U'#') {
        line.push_back(context_->AppendNumber(value != values.end() ? *value++ : Decimal(0)));
        ++i;
        continue;
      }
      const size_t command = CommandAt(text, i);
      if (command < kCommandCount) {
        line.push_back(CommandCode(static_cast<Command>(command)));
        i += std::u32string(kCommandNames[command]).size();
        continue;
      }
      line.push_back(text[i++]);
    }
    return line;
  }

  // The line with numbers as '#', names as <text>, fragments as «text» and
  // commands by their names.
  std::u32string Shape(const std::u32string& codes) const {
    std::u32string out;
    for (char32_t c : codes) {
      if (IsNumberRef(c)) {
        out += U'#';
      } else if (context_->HasName(c)) {
        out += U"<" + context_->NameText(c) + U">";
      } else if (context_->HasFragment(c)) {
        out += U"«" + Shape(context_->FragmentText(c)) + U"»";
      } else if (IsKnownCommand(c)) {
        out += kCommandNames[c - kCommandBase];
      } else {
        out += c;
      }
    }
    return out;
  }

  // The value of the only number of a line that has become one number.
  const Decimal& ValueOf(const CTString& line) const { return *context_->NumberSlot(line.at(0)); }

  CalcContext& Context() { return *context_; }
  std::unique_ptr<CalcContext>& Slot() { return context_; }

 private:
  // The command whose name starts at i, longest names first, or kCommandCount.
  static size_t CommandAt(const std::u32string& text, size_t i) {
    size_t best = kCommandCount;
    size_t bestLength = 0;
    for (size_t k = 0; k < kCommandCount; ++k) {
      const std::u32string name = kCommandNames[k];
      if (text.compare(i, name.size(), name) == 0 && name.size() > bestLength) {
        best = k;
        bestLength = name.size();
      }
    }
    return best;
  }

  std::unique_ptr<CalcContext> context_ = std::make_unique<CalcContext>();
};

}  // namespace calc::testing_lines
