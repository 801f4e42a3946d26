/*
 * Holds a calculator handle in an owning pointer and copies what it reports into plain values that
 * tests can compare. CalculateOn calculates first, then reads the same handle through ReadOutcome.
 */
#include "support/handle_client.h"

namespace testsupport {

Calculator NewCalculator() {
  texcalc_calculator* calculator = nullptr;
  texcalc_calculator_create(&calculator);
  return Calculator(calculator);
}

HandleOutcome ReadOutcome(const texcalc_calculator* calculator) {
  HandleOutcome outcome;
  const char* text = nullptr;
  size_t length = 0;
  if (texcalc_calculator_result(calculator, &text, &length) == TEXCALC_OK) {
    outcome.result.assign(text, length);
  }
  // Starts at zero because the next call's status is ignored: if it fails without writing, no
  // lines are read.
  size_t count = 0;
  texcalc_calculator_line_count(calculator, &count);
  for (size_t i = 0; i < count; ++i) {
    texcalc_line line{};
    // The first unreadable line ends the list, which may then be shorter than count.
    if (texcalc_calculator_line(calculator, i, &line) != TEXCALC_OK) break;
    outcome.lines.push_back({std::string(line.text, line.length), line.input_start,
                             line.input_end, line.status, line.reason, line.reason_text,
                             line.reason_start, line.reason_end});
  }
  return outcome;
}

HandleOutcome CalculateOn(texcalc_calculator* calculator, std::string_view worksheet) {
  const texcalc_status status = texcalc_calculate(calculator, worksheet.data(), worksheet.size());
  HandleOutcome outcome = ReadOutcome(calculator);
  // ReadOutcome leaves status at its default, TEXCALC_ERROR_INTERNAL, so it is filled in here. The
  // read above happens even after a failed calculation.
  outcome.status = status;
  return outcome;
}

texcalc_options DefaultOptions() {
  texcalc_options options;
  texcalc_options_default(&options);
  return options;
}

}  // namespace testsupport
