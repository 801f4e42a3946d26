#include "text2tex/convert_line.h"

#include "text2tex/function_names.h"
#include "text2tex/operator_passes.h"
#include "text2tex/sums_integrals.h"

namespace text2tex {

void ConvertLine(T2TString& line) {
  // Typed units that look like function codes are set aside first, so that
  // only names ReplaceFunctionNames recognised get arguments and command names.
  const TypedCodeShield shield(line);
  ReplaceFunctionNames(line);
  ConvertOperators(line);
  ConvertSumsAndIntegrals(line);
  GroupFunctionArguments(line);
  WriteFunctionNames(line);
  shield.Restore(line);
}

}  // namespace text2tex
