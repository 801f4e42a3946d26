/*
 * Turns a label's text into the code points to draw and sorts characters into operators, relations
 * and the rest. A run is mapped character by character; a command is looked up whole, first as a
 * symbol, then as a space, and otherwise keeps its own text. SpacingOf expects characters that
 * have already been through ToDisplay, so the two must agree on the code points they use.
 */
#include "render/label_text.h"

#include <algorithm>
#include <array>
#include <optional>

#include "text/utf.h"

namespace render {

namespace {

// Names carry no backslash and are matched whole and by case, so delta and Delta are separate
// entries.
struct Named {
  std::string_view name;
  char32_t symbol;
};

// Commands drawn as one symbol. Lower-case Greek letters are italic, as in
// TeX; capitals upright.
constexpr std::array kSymbols = {
    Named{"alpha", U'\U0001D6FC'}, Named{"beta", U'\U0001D6FD'},  Named{"gamma", U'\U0001D6FE'},
    Named{"delta", U'\U0001D6FF'}, Named{"epsilon", U'\U0001D716'}, Named{"varepsilon", U'\U0001D700'},
    Named{"zeta", U'\U0001D701'},  Named{"eta", U'\U0001D702'},    Named{"theta", U'\U0001D703'},
    Named{"iota", U'\U0001D704'},  Named{"kappa", U'\U0001D705'},  Named{"lambda", U'\U0001D706'},
    Named{"mu", U'\U0001D707'},    Named{"nu", U'\U0001D708'},     Named{"xi", U'\U0001D709'},
    Named{"pi", U'\U0001D70B'},    Named{"rho", U'\U0001D70C'},    Named{"sigma", U'\U0001D70E'},
    Named{"tau", U'\U0001D70F'},   Named{"upsilon", U'\U0001D710'}, Named{"phi", U'\U0001D719'},
    Named{"varphi", U'\U0001D711'}, Named{"chi", U'\U0001D712'},   Named{"psi", U'\U0001D713'},
    Named{"omega", U'\U0001D714'}, Named{"Gamma", U'Γ'},           Named{"Delta", U'Δ'},
    Named{"Theta", U'Θ'},          Named{"Lambda", U'Λ'},          Named{"Xi", U'Ξ'},
    Named{"Pi", U'Π'},             Named{"Sigma", U'Σ'},           Named{"Phi", U'Φ'},
    Named{"Psi", U'Ψ'},            Named{"Omega", U'Ω'},           Named{"cdot", U'⋅'},
    Named{"div", U'÷'},            Named{"pm", U'±'},              Named{"mp", U'∓'},
    Named{"le", U'≤'},             Named{"leq", U'≤'},             Named{"ge", U'≥'},
    Named{"geq", U'≥'},            Named{"ne", U'≠'},              Named{"neq", U'≠'},
    Named{"approx", U'≈'},         Named{"equiv", U'≡'},           Named{"infty", U'∞'},
    Named{"partial", U'∂'},        Named{"nabla", U'∇'},           Named{"to", U'→'},
    Named{"rightarrow", U'→'},     Named{"cdots", U'⋯'},           Named{"ldots", U'…'},
    Named{"prod", U'∏'},           Named{"circ", U'∘'},            Named{"degree", U'°'},
    Named{"prime", U'′'},          Named{"in", U'∈'},              Named{"forall", U'∀'},
    Named{"exists", U'∃'},         Named{"oint", U'∮'},            Named{"ast", U'∗'},
    Named{"Rightarrow", U'⇒'},
};

// Function names, set upright and followed by a thin space.
constexpr std::array<std::string_view, 20> kFunctions = {
    "sin",    "cos",    "tan",    "cot", "sec", "csc", "sinh", "cosh", "tanh", "arcsin",
    "arccos", "arctan", "log",    "ln",  "lg",  "exp", "lim",  "max",  "min",  "det"};

// Commands that only make space (\, \; \quad), or none (\left, \right).
std::optional<double> SpaceOf(std::string_view name) {
  // Widths are in ems, and TeX's math unit is 1/18 em: the thin, medium and thick spaces are 3, 4
  // and 5 of them.
  if (name == "," || name == "thinspace") return 1.0 / 6;
  if (name == ":" || name == ">") return 2.0 / 9;
  if (name == ";") return 5.0 / 18;
  if (name == " " || name == "~") return 1.0 / 3;
  if (name == "quad") return 1.0;
  if (name == "qquad") return 2.0;
  // Zero differs from nullopt: the command is known and draws nothing, whereas nullopt makes
  // ToDisplay show its name.
  if (name == "!" || name == "left" || name == "right") return 0.0;
  return std::nullopt;
}

// A run's character as typeset: Latin letters in math italic (h has its own
// code point), the hyphen as a minus sign, * as an asterisk operator.
char32_t RunCharacter(char32_t c) {
  // This test must come before the range below, which would turn h into U+1D455, a code point
  // Unicode leaves unassigned. For the other letters the offset works: x is 23 past a, giving
  // U+1D465.
  if (c == U'h') return U'ℎ';
  if (c >= U'a' && c <= U'z') return U'\U0001D44E' + (c - U'a');
  if (c >= U'A' && c <= U'Z') return U'\U0001D434' + (c - U'A');
  // SpacingOf lists the minus sign and the asterisk operator but not the typed hyphen and *, so
  // without these two mappings neither would be spaced as an operator.
  if (c == U'-') return U'−';
  if (c == U'*') return U'∗';
  if (c == U'\'') return U'′';
  return c;
}

}  // namespace

DisplayText ToDisplay(std::string_view text, bool command) {
  const std::u32string codes = text::Utf8ToCodePoints(text).value_or(U"");
  DisplayText out;
  if (!command) {
    // RunCharacter gives one character for one, so the output has the input's length.
    out.text.resize(codes.size());
    std::transform(codes.begin(), codes.end(), out.text.begin(), RunCharacter);
    return out;
  }
  for (const Named& named : kSymbols) {
    if (named.name == text) return {std::u32string(1, named.symbol), 0};
  }
  // A space has no glyphs, only an advance: \quad at the base size becomes a label 1 em wide, 20
  // layout units, with no height.
  if (const std::optional<double> space = SpaceOf(text)) return {U"", *space};
  const bool function = std::find(kFunctions.begin(), kFunctions.end(), text) != kFunctions.end();
  // The name skips RunCharacter and so stays upright. The root sign also ends up here, since it
  // arrives as the character itself and is in none of the tables.
  return {codes, function ? 1.0 / 6 : 0};
}

// The class also decides whether a following operator is binary, because shaping takes kNone,
// opening brackets aside, as the end of an operand. In x=-1 the relation gets 5/18 em on both
// sides, and the minus after it gets none. Adding a character here therefore changes the spacing
// of its right-hand neighbour too.
Spacing SpacingOf(char32_t c) {
  switch (c) {
    case U'+': case U'−': case U'±': case U'∓': case U'×': case U'÷': case U'⋅': case U'∗':
    case U'∘':
      return Spacing::kBinary;
    case U'=': case U'<': case U'>': case U'≤': case U'≥': case U'≠': case U'≈': case U'≡':
    case U'→': case U'⇒': case U'∈':
      return Spacing::kRelation;
    default:
      return Spacing::kNone;
  }
}

}  // namespace render
