// The calculator functions of the handle interface: a thin shell over a
// worksheet of the core. Each handle owns everything it uses, so handles on
// different threads share nothing.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "calc/worksheet.h"
#include "interface/handle_guard.h"
#include "interface/texcalc2.h"

// Runs worksheet calculations for C hosts behind a handle that pairs the core worksheet with the
// host's options. Setting options stores a checked copy; each calculation translates that copy
// into the core's form and passes it on with the text. The reading functions take their answers
// straight from the worksheet, and the text pointers they give out point into its strings, so they
// last only until the worksheet changes or the handle is freed.
struct texcalc_calculator {
  calc::Worksheet sheet;
  texcalc_options options{};
};

namespace {

// The bytes a host's options must have at least: every field up to `style`.
constexpr size_t kRequiredOptionsSize = offsetof(texcalc_options, style) + sizeof(int32_t);

bool IsFlag(int32_t value) { return value == 0 || value == 1; }

// Checks the merged copy made by texcalc_calculator_set_options, so a field the host's struct was
// too short to hold is judged by its default.
bool ValidOptions(const texcalc_options& o) {
  const bool reservedZero =
      std::all_of(std::begin(o.reserved), std::end(o.reserved), [](int32_t v) { return v == 0; });
  return o.fraction_digits >= 0 && o.fraction_digits <= 1000 && IsFlag(o.napier_e) &&
         IsFlag(o.keep_definitions) && o.integration_rule >= TEXCALC_RULE_RECTANGLE &&
         o.integration_rule <= TEXCALC_RULE_SIMPSON && o.integration_steps >= 1 &&
         IsFlag(o.mark_approximate) &&
         (o.style == TEXCALC_STYLE_STANDARD || o.style == TEXCALC_STYLE_CLASSIC) && reservedZero;
}

// The braces fill calc::WorksheetOptions by position, so the order here must follow its
// declaration. Every value but the style is an int32_t; two of them swapped would still compile
// and silently exchange their settings.
calc::WorksheetOptions CoreOptions(const texcalc_options& o) {
  const calc::OutputStyle style =
      o.style == TEXCALC_STYLE_CLASSIC ? calc::OutputStyle::kClassic : calc::OutputStyle::kStandard;
  return {o.fraction_digits,  o.large_exponent,   o.small_exponent,   o.napier_e,
          o.keep_definitions, o.integration_rule, o.integration_steps, o.mark_approximate,
          style};
}

}  // namespace

extern "C" {

void texcalc_options_default(texcalc_options* options) {
  if (options == nullptr) return;
  // The numbers come from the core's own default-constructed options, so a default changed there
  // reaches hosts without an edit here; only the style is written out, as its C constant.
  const calc::WorksheetOptions defaults;
  *options = texcalc_options{};
  options->size = sizeof(texcalc_options);
  options->fraction_digits = defaults.fractionDigits;
  options->large_exponent = defaults.largeExponent;
  options->small_exponent = defaults.smallExponent;
  options->napier_e = defaults.napierE;
  options->keep_definitions = defaults.keepDefinitions;
  options->integration_rule = defaults.integrationRule;
  options->integration_steps = defaults.integrationSteps;
  options->mark_approximate = defaults.markApproximate;
  options->style = TEXCALC_STYLE_STANDARD;
}

texcalc_status texcalc_calculator_create(texcalc_calculator** calculator) {
  if (calculator == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  *calculator = nullptr;
  return api::GuardedStatus([&] {
    auto* created = new texcalc_calculator;
    texcalc_options_default(&created->options);
    *calculator = created;
    return TEXCALC_OK;
  });
}

void texcalc_calculator_free(texcalc_calculator* calculator) { delete calculator; }

texcalc_status texcalc_calculator_set_options(texcalc_calculator* calculator,
                                              const texcalc_options* options) {
  if (calculator == nullptr || options == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  // The size is the first field, so it can be read from a shorter struct too. With ten 4-byte
  // fields up to the style, anything below 40 is refused.
  if (options->size < kRequiredOptionsSize) return TEXCALC_ERROR_INVALID_ARGUMENT;
  texcalc_options given;
  // The defaults go in first and the host's bytes over them: a size of 40 copies the fields
  // through the style and leaves the reserved ones zero, while a size above the 72 bytes of this
  // struct copies 72 and ignores the rest.
  texcalc_options_default(&given);
  std::memcpy(&given, options, std::min<size_t>(options->size, sizeof given));
  // The copy also brought in the host's size; it is replaced so that the stored options describe
  // this library's struct.
  given.size = sizeof given;
  if (!ValidOptions(given)) return TEXCALC_ERROR_INVALID_ARGUMENT;
  calculator->options = given;
  return TEXCALC_OK;
}

texcalc_status texcalc_calculator_get_options(const texcalc_calculator* calculator,
                                              texcalc_options* options) {
  if (calculator == nullptr || options == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  *options = calculator->options;
  return TEXCALC_OK;
}

texcalc_status texcalc_calculator_set_progress(texcalc_calculator* calculator,
                                               texcalc_progress_fn progress, void* user_data) {
  if (calculator == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  calculator->sheet.Stop().SetProgress(progress, user_data);
  return TEXCALC_OK;
}

texcalc_status texcalc_calculate(texcalc_calculator* calculator, const char* text,
                                 size_t length) {
  if (calculator == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  std::string_view worksheet;
  // Checked before the worksheet is touched, so refused text leaves the previous result and its
  // lines in place.
  const texcalc_status checked = api::CheckText(text, length, &worksheet);
  if (checked != TEXCALC_OK) return checked;
  return api::GuardedStatus([&] {
    const bool done = calculator->sheet.Calculate(worksheet, CoreOptions(calculator->options));
    return done ? TEXCALC_OK : TEXCALC_ERROR_CANCELLED;
  });
}

texcalc_status texcalc_calculator_result(const texcalc_calculator* calculator, const char** text,
                                         size_t* length) {
  if (calculator == nullptr || text == nullptr || length == nullptr) {
    return TEXCALC_ERROR_NULL_ARGUMENT;
  }
  *text = calculator->sheet.Result().c_str();
  *length = calculator->sheet.Result().size();
  return TEXCALC_OK;
}

texcalc_status texcalc_calculator_line_count(const texcalc_calculator* calculator,
                                             size_t* count) {
  if (calculator == nullptr || count == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  *count = calculator->sheet.Lines().size();
  return TEXCALC_OK;
}

texcalc_status texcalc_calculator_line(const texcalc_calculator* calculator, size_t index,
                                       texcalc_line* line) {
  if (calculator == nullptr || line == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  if (index >= calculator->sheet.Lines().size()) return TEXCALC_ERROR_OUT_OF_RANGE;
  // A reference, not a copy: the pointers set below must point into the worksheet's own line, as a
  // local copy's strings would be gone on return.
  const calc::WorksheetLine& kept = calculator->sheet.Lines()[index];
  line->text = kept.text.c_str();
  line->length = kept.text.size();
  line->input_start = kept.input.start;
  line->input_end = kept.input.end;
  // Status and reason cross over by number, so the core's enumerators must keep the same values as
  // texcalc_line_status and texcalc_reason.
  line->status = static_cast<int32_t>(kept.status);
  line->reason = static_cast<int32_t>(kept.reason);
  line->reason_text = kept.reasonText.c_str();
  line->reason_start = kept.reasonSpan.start;
  line->reason_end = kept.reasonSpan.end;
  return TEXCALC_OK;
}

texcalc_status texcalc_calculator_self_substitution(const texcalc_calculator* calculator,
                                                    int32_t* happened) {
  if (calculator == nullptr || happened == nullptr) return TEXCALC_ERROR_NULL_ARGUMENT;
  *happened = calculator->sheet.SelfSubstitution() ? 1 : 0;
  return TEXCALC_OK;
}

void texcalc_calculator_cancel(texcalc_calculator* calculator) {
  // May run while another thread is inside texcalc_calculate, so it only passes the request on and
  // leaves the options alone.
  if (calculator != nullptr) calculator->sheet.RequestCancel();
}

}  // extern "C"
