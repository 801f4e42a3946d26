// \int_{a}^{b}{body}{dx}: the integral over N equal subintervals (N from the
// settings) with the left rectangle, trapezoid or Simpson rule, marking the
// line approximate. The variable after the d of the differential is bound
// to a name reference, in the differential and in the body, and the d itself
// becomes a name. Each sample is one scratch copy of the body with the
// sample point put in for the name (see scratch_copy.h), or the same value
// computed without the copy (see prepared_body.h). The slot of the
// lower bound holds the sample point and gets the bound back on failure.
#include "calc/bind_variable.h"
#include "calc/cancel.h"
#include "calc/handlers.h"
#include "calc/prepared_body.h"
#include "calc/scan.h"
#include "calc/scratch_copy.h"

namespace calc {

namespace {

enum class Rule { kRectangle, kTrapezoid, kSimpson };

Rule RuleOf(int32_t option) {
  if (option == 0) return Rule::kRectangle;
  if (option == 1) return Rule::kTrapezoid;
  return Rule::kSimpson;
}

// Binds the differential at d (the d, then the variable after it) and the
// variable's letters in the body. Returns whether the line changed and sets
// `name` to the variable's name reference; `name` stays 0 when the
// differential is not d followed by a run of letters.
bool BindDifferential(CTString& line, uint32_t d, uint32_t body, char32_t& name) {
  bool changed = false;
  if (line.At(d) == U'd') {
    const std::optional<char32_t> dName = NameFor(line.Context(), U"d");
    if (!dName) return false;
    line[d] = *dName;
    changed = true;
  }
  if (!line.Context().HasName(line.At(d))) return changed;
  const uint32_t v = Next(line, d + 1);
  const OperandKind kind = ClassifyOperand(line, v);
  if (kind != OperandKind::kSymbol && kind != OperandKind::kMonomial) return changed;
  const uint32_t end = ExpressionEnd(line, v);
  return BindVariable(line, {v, end, v, end}, body, name) || changed;
}

// Samples the body at the points of the rule and accumulates the integral.
class Quadrature {
 public:
  Quadrature(CTString& line, uint32_t body, char32_t name, char32_t running)
      : line_(line),
        running_(running),
        body_(line, body, name, running, line.Context().NumberCount()) {}

  // The integral from a over n subintervals of width h; nothing when a
  // sample fails or the stop check says stop.
  std::optional<Decimal> Integrate(Rule rule, const Decimal& a, const Decimal& h, int32_t n) {
    Decimal sum = 0;
    Decimal carried = 0;  // the weighted sample at the left end of the step
    for (int32_t k = 0; k < n; ++k) {
      const Decimal left = a + h * k;
      const Decimal right = a + h * (k + 1);
      if (rule == Rule::kRectangle) {
        if (!Sample(left)) return std::nullopt;
        sum += value_ * h;
      } else {
        const int32_t endWeight = rule == Rule::kTrapezoid ? 2 : 6;
        if (k == 0) {
          if (!Sample(left)) return std::nullopt;
          carried = value_ * h / endWeight;
        }
        sum += carried;
        if (rule == Rule::kSimpson) {
          if (!Sample(left + h / 2)) return std::nullopt;
          sum += value_ * h * 2 / 3;
        }
        if (!Sample(right)) return std::nullopt;
        carried = value_ * h / endWeight;
        sum += carried;
      }
      if (CancelRequested(line_)) return std::nullopt;
    }
    return sum;
  }

 private:
  // Puts t into the running slot and evaluates one copy of the body.
  bool Sample(const Decimal& t) {
    Decimal* slot = line_.Context().NumberSlot(running_);
    if (slot == nullptr) return false;
    *slot = t;
    const std::optional<Decimal> value = body_.Evaluate(line_);
    if (!value) return false;
    value_ = *value;
    return true;
  }

  CTString& line_;
  char32_t running_;
  BodyTerms body_;
  Decimal value_;
};

}  // namespace

bool IntegrationHandler(CTString& line, uint32_t c, uint32_t lower, uint32_t upper, uint32_t body,
                        uint32_t diff) {
  if (!IsGroupOpener(line.At(body)) || !IsGroupOpener(line.At(diff))) return false;
  char32_t name = 0;
  const bool changed = BindDifferential(line, FirstInnerToken(line, diff), body, name);
  if (name == 0) return changed;
  diff = NextOperand(line, body);
  if (ClassifyOperand(line, lower) != OperandKind::kNumber ||
      ClassifyOperand(line, upper) != OperandKind::kNumber || SlotAt(line, lower) == nullptr ||
      SlotAt(line, upper) == nullptr) {
    return changed;
  }
  const char32_t running = line[FirstInnerToken(line, lower)];
  const Decimal a = *SlotAt(line, lower);
  const Decimal b = *SlotAt(line, upper);
  const IntegrationSettings settings = line.Context().Run().integration;
  const Decimal h = settings.steps > 0 ? Decimal((b - a) / settings.steps) : Decimal(0);

  const int32_t numberCount = line.Context().NumberCount();
  const std::optional<Decimal> integral =
      Quadrature(line, body, name, running).Integrate(RuleOf(settings.rule), a, h, settings.steps);
  line.Context().TruncateNumbers(numberCount);
  if (!integral) {
    if (Decimal* slot = line.Context().NumberSlot(running)) *slot = a;
    return changed;
  }
  const char32_t code = line.Context().AppendNumber(*integral);
  line.replace(c, OperandEnd(line, diff) - c, 1, code);
  line.approximate = 1;
  return true;
}

}  // namespace calc
