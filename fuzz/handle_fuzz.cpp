// Fuzz target for the handle interface: the first ten bytes choose the
// options (out-of-range values included, which must be refused), the rest
// is a worksheet of any bytes, valid UTF-8 or not. The calculation and
// texcalc_to_tex must refuse invalid text, give valid UTF-8 whose lines join
// to the result, spans inside the input, statuses and reasons in range, and
// the classic style must agree with the DLL_zodezod functions. A progress
// callback stops a calculation still running after a second.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/entry_point.h"
#include "fuzz/fuzz_input.h"
#include "support/utf.h"
#include "texcalc.h"
#include "texcalc2.h"
#include "text/utf.h"

namespace {

using fuzzinput::Require;
using Clock = std::chrono::steady_clock;

// Runs one calculator handle through a whole session: header bytes become options, the remaining
// bytes are calculated as the worksheet, and each answer is tested with Require, which aborts at
// the first false condition. The handle is queried whether the calculation succeeded, was
// cancelled or was refused. Only a completed run in the classic style is repeated through the
// DLL_zodezod functions, with the options read back from the handle instead of those sent, and the
// two results are compared. The TeX conversion needs no handle and is checked last.
texcalc_options ReadOptions(fuzzinput::ByteReader& header) {
  texcalc_options o;
  texcalc_options_default(&o);
  const int32_t digits = fuzzinput::WideSigned(header.Next());
  const bool extreme = digits > INT8_MAX || digits < INT8_MIN;
  // Byte 126 gives 1134 digits. Byte 127 has already been widened to INT32_MAX, where multiplying
  // by 9 would overflow a signed integer, so the extremes pass through unscaled.
  o.fraction_digits = extreme ? digits : digits * 9;  // -1134..1134 and the extremes
  o.large_exponent = fuzzinput::WideSigned(header.Next());
  o.small_exponent = fuzzinput::WideSigned(header.Next());
  o.napier_e = header.Next() % 3;  // 2 is refused
  o.keep_definitions = header.Next() % 3;
  // The remainder keeps the sign of the byte: 0xFF is -1 and stays -1, so the rule ranges over
  // -3..3 and includes negative values.
  o.integration_rule = static_cast<int8_t>(header.Next()) % 4;
  o.integration_steps = static_cast<int8_t>(header.Next()) % 13;  // -12..12
  o.mark_approximate = header.Next() % 3;
  o.style = header.Next() % 3;
  // One byte value in 256 sets the reserved field. A header that ran out reads as 0 and leaves it
  // clear.
  o.reserved[0] = header.Next() == 0xFF ? 1 : 0;
  return o;
}

// `userData` points to the deadline held in the entry point's frame. A nonzero return asks the
// calculation to stop, which the entry point accepts as TEXCALC_ERROR_CANCELLED.
int StopWhenDue(void* userData, uint64_t done, uint64_t total) {
  Require(done <= total);
  return Clock::now() > *static_cast<const Clock::time_point*>(userData) ? 1 : 0;
}

// Both ends are inclusive, so an empty span passes even at the very end: 5..5 lies inside 0..5.
bool InsideOf(size_t start, size_t end, size_t outerStart, size_t outerEnd) {
  return outerStart <= start && start <= end && end <= outerEnd;
}

void CheckLines(const texcalc_calculator* calculator, size_t inputSize) {
  const char* result = nullptr;
  size_t resultLength = 0;
  Require(texcalc_calculator_result(calculator, &result, &resultLength) == TEXCALC_OK);
  // The terminator sits one past the reported length and is not counted in it.
  Require(result[resultLength] == '\0' && text::IsValidUtf8({result, resultLength}));
  size_t count = 0;
  Require(texcalc_calculator_line_count(calculator, &count) == TEXCALC_OK);
  std::string joined;
  for (size_t i = 0; i < count; ++i) {
    texcalc_line line{};
    Require(texcalc_calculator_line(calculator, i, &line) == TEXCALC_OK);
    Require(line.text[line.length] == '\0');
    Require(InsideOf(line.input_start, line.input_end, 0, inputSize));
    // The line's own span was checked just above, so nesting the reason in it also keeps the
    // reason inside the input.
    Require(InsideOf(line.reason_start, line.reason_end, line.input_start, line.input_end));
    Require(line.status >= TEXCALC_LINE_COMPUTED && line.status <= TEXCALC_LINE_LIMIT);
    Require(line.reason >= TEXCALC_REASON_NONE && line.reason <= TEXCALC_REASON_TOO_LONG);
    const bool failed = line.status == TEXCALC_LINE_NOT_COMPUTED || line.status == TEXCALC_LINE_LIMIT;
    // The equality works both ways: a failed line must carry a reason, and a line that did not
    // fail must carry none.
    Require(failed == (line.reason != TEXCALC_REASON_NONE));
    Require(failed == (line.reason_text[0] != '\0'));
    // The separator goes before every line but the first, so "a" and "b" join to "a\nb" with no
    // trailing line feed.
    if (i > 0) joined += '\n';
    joined.append(line.text, line.length);
  }
  Require(joined == std::string_view(result, resultLength));
  // Here the index is out of range and the pointer is null at once; the null pointer must be the
  // error reported.
  Require(texcalc_calculator_line(calculator, count, nullptr) == TEXCALC_ERROR_NULL_ARGUMENT);
  texcalc_line beyond{};
  Require(texcalc_calculator_line(calculator, count, &beyond) == TEXCALC_ERROR_OUT_OF_RANGE);
}

// The DLL_zodezod functions' result for the same text and options.
std::string ClassicResult(std::string_view text, const texcalc_options& o, bool* completed) {
  Require(DLL_zodezod_Init() != nullptr);
  for (char16_t unit : testsupport::FromUtf8(text)) DLL_zodezod_SetCode(unit);
  *completed = DLL_zodezod_Convert(o.fraction_digits, o.large_exponent, o.small_exponent,
                                   o.napier_e, o.keep_definitions, o.integration_rule,
                                   o.integration_steps, o.mark_approximate);
  std::u16string units;
  // The loop tests the size because a result unit may itself be 0, which could not be told from
  // the end.
  while (DLL_zodezod_GetResultCodeSize() > 0) {
    units.push_back(static_cast<char16_t>(DLL_zodezod_GetResultCode()));
  }
  return text::Utf16ToUtf8(units);
}

void CheckToTex(std::string_view text, bool valid) {
  char* tex = nullptr;
  size_t length = 0;
  const texcalc_status status = texcalc_to_tex(text.data(), text.size(), &tex, &length);
  Require(status == (valid ? TEXCALC_OK : TEXCALC_ERROR_INVALID_UTF8));
  Require((tex != nullptr) == valid);
  if (tex != nullptr) Require(tex[length] == '\0' && text::IsValidUtf8({tex, length}));
  // Also reached with the null pointer that a refused text must leave behind.
  texcalc_free(tex);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs shorter than ten bytes are all header; the missing option bytes read as 0 and the
  // worksheet is empty.
  const size_t headerSize = size < 10 ? size : 10;
  fuzzinput::ByteReader header(data, headerSize);
  const texcalc_options options = ReadOptions(header);
  const std::string_view text(reinterpret_cast<const char*>(data) + headerSize, size - headerSize);
  const bool valid = text::IsValidUtf8(text);

  texcalc_calculator* calculator = nullptr;
  Require(texcalc_calculator_create(&calculator) == TEXCALC_OK);
  const texcalc_status set = texcalc_calculator_set_options(calculator, &options);
  Require(set == TEXCALC_OK || set == TEXCALC_ERROR_INVALID_ARGUMENT);
  // Refused options are a valid outcome, so the set held by the calculator is read back for the
  // later comparison.
  texcalc_options used;
  Require(texcalc_calculator_get_options(calculator, &used) == TEXCALC_OK);
  // The deadline must outlive the calculation, since the callback receives its address. The cast
  // only drops const to fit `void*`; the callback just reads it.
  const Clock::time_point due = Clock::now() + std::chrono::seconds(1);
  Require(texcalc_calculator_set_progress(calculator, StopWhenDue, const_cast<Clock::time_point*>(&due)) ==
          TEXCALC_OK);

  const texcalc_status status = texcalc_calculate(calculator, text.data(), text.size());
  if (!valid) Require(status == TEXCALC_ERROR_INVALID_UTF8);
  if (valid) Require(status == TEXCALC_OK || status == TEXCALC_ERROR_CANCELLED);
  CheckLines(calculator, text.size());
  if (status == TEXCALC_OK && used.style == TEXCALC_STYLE_CLASSIC &&
      text.find('\r') == std::string_view::npos) {
    bool completed = false;
    const std::string classic = ClassicResult(text, used, &completed);
    const char* result = nullptr;
    size_t length = 0;
    texcalc_calculator_result(calculator, &result, &length);
    // A classic Convert that returns false leaves an empty result, so there is nothing to compare.
    // This must precede the free below, as `result` was obtained from the calculator.
    Require(!completed || classic == std::string_view(result, length));
  }
  texcalc_calculator_free(calculator);
  CheckToTex(text, valid);
  return 0;
}
