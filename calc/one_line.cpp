/*
 * Both overloads share one path: the UTF-16 one widens its units, calls the UTF-32 one and narrows
 * the answer, so reading, evaluation and writing are sequenced in one place.
 */
#include "calc/one_line.h"

#include "calc/evaluate.h"
#include "calc/reader.h"
#include "calc/writer.h"
#include "calc/zod_ezod.h"

namespace calc {

std::u32string CalculateOneLine(std::u32string_view text, const NumberFormat& format) {
  ZodEzod calculator;
  calculator.Run().format = format;
  CTString& line = calculator.lines.front();
  line.Codes().assign(text);
  ReadLine(line);
  EvaluateLine(line);
  WriteLineAsTex(line);
  return std::u32string(line.Codes());
}

std::u16string CalculateOneLine(std::u16string_view text, const NumberFormat& format) {
  const std::u32string written = CalculateOneLine(std::u32string(text.begin(), text.end()), format);
  std::u16string out;
  out.reserve(written.size());
  // The mask drops the high bits: U+1D465 comes out as 0xD465.
  for (char32_t c : written) out.push_back(static_cast<char16_t>(c & 0xFFFF));
  return out;
}

}  // namespace calc
