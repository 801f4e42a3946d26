#include "text2tex/function_names.h"

#include <algorithm>
#include <string>
#include <vector>

#include "text2tex/operand_bounds.h"

namespace text2tex {

namespace {

constexpr char16_t kStandInFirst = 0xE00E;
constexpr char16_t kStandInLast = 0xF8FF;

bool IsAsciiLetter(char16_t u) { return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'); }

// The entry whose name is written at position i, trying the highest code first
// so that sinh wins over sin; -1 when none is.
int32_t NameAt(const std::u16string& line, size_t i) {
  for (uint32_t k = kFunctionCount; k-- > 0;) {
    if (line.compare(i, FunctionNames[k].name.size(), FunctionNames[k].name.data(),
                     FunctionNames[k].name.size()) == 0) {
      return static_cast<int32_t>(k);
    }
  }
  return -1;
}

}  // namespace

bool IsFunctionCode(char32_t u) { return u >= FunctionCode(0) && u < FunctionCode(kFunctionCount); }

// Replacing names one at a time, always the first acceptable occurrence of the
// highest code, gives the same line as this single left-to-right pass: two
// acceptable occurrences can only overlap by starting at the same position
// (any later start inside a name follows one of its letters), and a
// replacement changes the acceptance of no position but the one right after
// its code. The pass checks acceptance against the text already written.
void ReplaceFunctionNames(T2TString& line) {
  if (line.empty()) return;
  std::u16string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size();) {
    const int32_t k = (out.empty() || !IsAsciiLetter(out.back())) ? NameAt(line, i) : -1;
    if (k < 0) {
      out += line[i++];
      continue;
    }
    out += FunctionCode(static_cast<uint32_t>(k));
    i += FunctionNames[static_cast<size_t>(k)].name.size();
  }
  line.assign(out);
}

// The argument of each function is braced in turn, left to right. The run
// kept between two functions is the clean part of the last argument, which
// ends at the "}" just put after it (sin(sin(sin( nests every argument in the
// one before); the blanks erased after the next code lie inside it or past
// its end, and erasing blanks leaves it clean, so only its end moves.
void GroupFunctionArguments(T2TString& line) {
  if (line.Length() < 2) return;
  OpenRun run;
  for (uint32_t d = 0; d + 1 < line.Length(); d = line.NextTokenAfter(d)) {
    if (!IsFunctionCode(line[d])) continue;
    const uint32_t blanks = line.NextToken(d + 1) - (d + 1);
    line.erase(d + 1, blanks);
    if (run.Covers(d + 1)) {
      run.close -= blanks;
    } else if (d + 1 < run.from) {
      run = OpenRun{};
    }
    const OperandEnd scan =
        RightOperandEndWithDepth(line, d + 1, OperandEndMode::EndAtOperator, run);
    line.insert(scan.end, 1, u'}');
    line.insert(d + 1, 1, u'{');
    run = OpenRun{std::max(d + 2, scan.cleanFrom + 1), scan.end + 1};
  }
}

void WriteFunctionNames(T2TString& line) {
  std::u16string out;
  out.reserve(line.size());
  for (const char16_t u : line) {
    if (!IsFunctionCode(u)) {
      out += u;
      continue;
    }
    out += u'\\';
    out += FunctionNames[static_cast<size_t>(u - FunctionCode(0))].written;
  }
  line.assign(out);
}

TypedCodeShield::TypedCodeShield(T2TString& line) {
  std::array<bool, kFunctionCount> typed{};
  for (const char16_t u : line) {
    if (IsFunctionCode(u)) any_ = typed[u - FunctionCode(0)] = true;
  }
  if (!any_) return;
  std::vector<bool> used(kStandInLast - kStandInFirst + 1u, false);
  for (const char16_t u : line) {
    if (u >= kStandInFirst && u <= kStandInLast) used[u - kStandInFirst] = true;
  }
  size_t next = 0;
  for (uint32_t k = 0; k < kFunctionCount; ++k) {
    while (typed[k] && next < used.size() && used[next]) ++next;
    if (typed[k] && next < used.size()) standIn_[k] = static_cast<char16_t>(kStandInFirst + next++);
  }
  for (char16_t& u : line) {
    if (IsFunctionCode(u) && standIn_[u - FunctionCode(0)] != 0) u = standIn_[u - FunctionCode(0)];
  }
}

void TypedCodeShield::Restore(T2TString& line) const {
  if (!any_) return;
  for (char16_t& u : line) {
    if (u < kStandInFirst || u > kStandInLast) continue;
    for (uint32_t k = 0; k < kFunctionCount; ++k) {
      if (standIn_[k] == u) {
        u = FunctionCode(k);
        break;
      }
    }
  }
}

}  // namespace text2tex
