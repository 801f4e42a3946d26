// Calculates worksheets and prints what the standard style writes for them,
// for the renderer check (tests/render/katex_check.js): the worksheets come
// on standard input, each ended by a zero byte, and each result goes to
// standard output the same way. The wide dialect is read, numbers get ten
// digits after the point, e is Napier's constant, approximations are marked.
#include <iostream>
#include <optional>
#include <string>

#include "calc/zod_ezod.h"
#include "text/utf.h"

namespace {

std::string Calculate(const std::string& worksheet) {
  calc::ZodEzod calculator;
  calculator.reading.wide = true;
  calculator.style = calc::OutputStyle::kStandard;
  const std::optional<std::u16string> units = text::Utf8ToUtf16(worksheet);
  if (!units) return {};
  for (const char16_t unit : *units) calculator.AppendUnit(unit);
  if (!calculator.Convert(10, 15, 10, 1, 1, 2, 1000, 1)) return {};
  return text::Utf16ToUtf8(calculator.result.Units());
}

}  // namespace

int main() {
  std::string worksheet;
  for (char c; std::cin.get(c);) {
    if (c != '\0') {
      worksheet.push_back(c);
      continue;
    }
    std::cout << Calculate(worksheet) << '\0';
    worksheet.clear();
  }
  return 0;
}
