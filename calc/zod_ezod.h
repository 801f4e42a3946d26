// The calculator instance: the input lines, the result of the last Convert,
// the context shared by all lines, and the flags one Convert leaves behind.
// Lines refer to the instance's context field, so an instance is never copied
// or moved. The instance's calculation record (settings and stop check) is
// reached through its context.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "calc/context.h"
#include "calc/ct_string.h"
#include "calc/reader.h"
#include "calc/writer.h"
#include "text/result_buffer.h"

namespace calc {

// A line as the last calculation wrote it, kept when the instance records lines.
struct WrittenLine {
  CodeString text;
  uint32_t source = 0;
  uint32_t sourceOffset = 0;
  uint32_t sourceEnd = UINT32_MAX;  // to the end of the worksheet line
  LineNote note;      // why it was not computed; kNone when computed
  bool marked = false;  // it held a result mark
  bool computed = false;
  bool approximate = false;
};

class ZodEzod {
 public:
  // One empty line, an empty result and empty stores.
  ZodEzod();
  ZodEzod(const ZodEzod&) = delete;
  ZodEzod& operator=(const ZodEzod&) = delete;
  virtual ~ZodEzod() = default;

  // Line feed (10) starts a new line; any other unit is appended, zero-extended,
  // to the last line (a new line is started first when there is none, as after
  // a Convert). Always true.
  bool AppendUnit(uint16_t unit);

  // Runs the whole calculation over the lines and leaves the text in `result`;
  // false when the stop check stopped it or anything failed inside. Defined
  // with the driver.
  virtual bool Convert(int32_t fractionDigits, int32_t largeExponent, int32_t smallExponent,
                       int32_t napierEOption, int32_t keepDefinitionsOption,
                       int32_t integrationRule, int32_t integrationSteps, int32_t markApproximate);

  // As Convert, but a failure inside (such as exhausted memory) leaves the
  // instance without lines and is thrown to the caller.
  bool ConvertOrThrow(int32_t fractionDigits, int32_t largeExponent, int32_t smallExponent,
                      int32_t napierEOption, int32_t keepDefinitionsOption,
                      int32_t integrationRule, int32_t integrationSteps, int32_t markApproximate);

  // A new empty line bound to this instance's context.
  CTString NewLine() { return CTString(&context); }
  // Appends a new empty line that counts as the next line of the worksheet.
  void StartLine();

  // The settings and the stop check of this instance's calculations.
  Calculation& Run() const { return context->Run(); }

  std::vector<CTString> lines;
  text::ResultBuffer result;
  uint8_t napierE = 0;
  uint8_t keepDefinitions = 0;
  std::unique_ptr<CalcContext> context;
  uint8_t selfSubstitution = 0;
  // When set, a calculation leaves its written lines in `written` with their
  // outcomes instead of joining them into `result`.
  bool recordLines = false;
  std::vector<WrittenLine> written;
  // How lines are read and written; the 22 functions keep the calculator's
  // own dialect and the classic style.
  ReadOptions reading;
  OutputStyle style = OutputStyle::kClassic;
};

// Whether the instance's calculation must stop.
inline bool CancelRequested(const ZodEzod& calculator) { return calculator.Run().stop.Poll(); }

}  // namespace calc
