// The dialect reader keeps the typed text and the matching bracket of every
// bracket in it, found once, so that finding an argument or a body never
// scans further than that argument or body. Every rewrite moves forward
// through the text; the parts that are read again inside (arguments, bodies,
// absolute values) are each read once, one level deeper.
#include "calc/dialect.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "calc/codes.h"
#include "calc/commands.h"

namespace calc {

namespace {

using View = std::u32string_view;
using namespace std::string_view_literals;

constexpr size_t kNone = static_cast<size_t>(-1);

bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == kIdeographicSpace; }
bool IsNumberChar(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'.' || c == U','; }
bool IsSpacing(View name) {
  return name == U","sv || name == U";"sv || name == U":"sv || name == U"!"sv || name == U" "sv ||
         name == U"quad"sv || name == U"qquad"sv || name == U"enspace"sv || name == U"thinspace"sv;
}
// \left, \right and the sizes of delimiters: \big, \bigl, \Bigr, \biggm ...
bool IsSizer(View name) {
  if (name == U"left"sv || name == U"right"sv || name == U"middle"sv) return true;
  for (View size : {U"big"sv, U"Big"sv, U"bigg"sv, U"Bigg"sv}) {
    if (!name.starts_with(size)) continue;
    const View rest = name.substr(size.size());
    if (rest.empty() || rest == U"l"sv || rest == U"r"sv || rest == U"m"sv) return true;
  }
  return false;
}
bool OpensDelimiter(View sizer) { return sizer == U"left"sv || sizer.ends_with(U"l"sv); }
bool ClosesDelimiter(View sizer) { return sizer == U"right"sv || sizer.ends_with(U"r"sv); }
bool IsFunction(View name) {
  const CommandRow* row = name.empty() ? nullptr : FindCommandNamed(name);
  return row != nullptr && row->function;
}
bool TakesDegrees(View name) {
  const CommandRow* row = name.empty() ? nullptr : FindCommandNamed(name);
  return row != nullptr && row->takesDegrees;
}

// A stretch [start, end) of the typed text.
struct Range {
  size_t start = 0;
  size_t end = 0;
};

class DialectReader {
 public:
  DialectReader(View typed, bool wide) : s_(typed), wide_(wide) {}

  CodeString Read() {
    // Most rewrites keep the length or shorten the text.
    out_.reserve(s_.size());
    Read({0, s_.size()}, 0);
    return std::move(out_);
  }

 private:
  // The matching closer of every { ( [ that has one (an escaped \{ is none),
  // found when a group's end is first asked for.
  void MatchBrackets() const {
    match_.assign(s_.size(), kNone);
    std::array<std::vector<size_t>, 3> open;
    for (size_t p = 0; p < s_.size(); ++p) {
      if (s_[p] == U'\\') {
        ++p;
        continue;
      }
      const int k = Kind(s_[p]);
      if (k < 0) continue;
      auto& stack = open[static_cast<size_t>(k)];
      if (s_[p] == U'{' || s_[p] == U'(' || s_[p] == U'[') {
        stack.push_back(p);
      } else if (!stack.empty()) {
        match_[stack.back()] = p;
        stack.pop_back();
      }
    }
  }
  static int Kind(char32_t c) {
    if (c == U'{' || c == U'}') return 0;
    if (c == U'(' || c == U')') return 1;
    if (c == U'[' || c == U']') return 2;
    return -1;
  }
  // The end of the group opening at p (after its closer) when it closes
  // before `end`, else kNone.
  size_t GroupEnd(size_t p, size_t end) const {
    if (match_.empty()) MatchBrackets();
    if (p >= end || match_[p] == kNone || match_[p] >= end) return kNone;
    return match_[p] + 1;
  }
  size_t SkipBlanks(size_t p, size_t end) const {
    while (p < end && IsBlank(s_[p])) ++p;
    return p;
  }
  // The name after the backslash at p: its letters, or one other character.
  View ControlName(size_t p, size_t end) const {
    size_t q = p + 1;
    if (q >= end) return {};
    if (!IsLetter(s_[q])) return s_.substr(q, 1);
    while (q < end && IsLetter(s_[q])) ++q;
    return s_.substr(p + 1, q - p - 1);
  }
  bool At(size_t p, size_t end, View text) const {
    return p <= end && s_.substr(p, end - p).starts_with(text);
  }

  // TeX's argument at p: a brace group (its content) or one token.
  std::optional<Range> Argument(size_t p, size_t end, size_t& next) const {
    p = SkipBlanks(p, end);
    if (p >= end) return std::nullopt;
    if (s_[p] == U'{') {
      const size_t e = GroupEnd(p, end);
      if (e == kNone) return std::nullopt;
      next = e;
      return Range{p + 1, e - 1};
    }
    if (s_[p] == U'}' || s_[p] == U')' || s_[p] == U']') return std::nullopt;
    size_t e = p + 1;
    if (s_[p] == U'\\') e = p + 1 + ControlName(p, end).size();
    next = e;
    return Range{p, e};
  }

  void Read(Range r, int32_t depth);
  size_t CopyPlain(size_t p, size_t end);
  size_t ReadControl(size_t p, size_t end, int32_t depth);
  size_t ReadSizer(size_t p, View name, size_t end, int32_t depth);
  size_t ReadDegree(size_t p, size_t end);
  size_t ReadTwoArguments(size_t p, View name, size_t end, int32_t depth);
  size_t ReadRoot(size_t p, size_t end, int32_t depth);
  size_t ReadFunction(size_t p, View name, size_t end, int32_t depth);
  std::optional<Range> FunctionArgument(size_t p, size_t end, size_t& next, bool& degrees) const;
  std::optional<Range> NumberArgument(size_t p, size_t end, bool& degrees) const;
  size_t CommandEnd(size_t p, size_t end) const;
  size_t PowerEnd(size_t e, size_t end) const;
  size_t ReadLoop(size_t p, View name, size_t end, int32_t depth);
  size_t BodyEnd(size_t p, size_t end) const;
  std::optional<Range> Differential(size_t p, size_t end);
  size_t ReadAbs(size_t innerStart, bool sized, size_t end, int32_t depth);
  size_t AbsClose(size_t p, bool sized, size_t end, size_t& after) const;
  void Braced(Range r, int32_t depth) {
    out_.push_back(U'{');
    Read(r, depth);
    out_.push_back(U'}');
  }
  // The code of a command of two arguments with its first one, when there is
  // one (\sqrt[n], \log_b); otherwise the command's name as typed.
  void CodeOrName(Command command, const std::optional<Range>& first, size_t p, size_t after,
                  int32_t depth) {
    if (!first) {
      Copy(p, after);
      return;
    }
    out_.push_back(CommandCode(command));
    Braced(*first, depth + 1);
  }
  size_t Copy(size_t from, size_t to) {
    out_.append(s_.substr(from, to - from));
    return to;
  }

  View s_;
  bool wide_;
  mutable std::vector<size_t> match_;
  CodeString out_;
  Range noDifferential_{1, 0};
};

void DialectReader::Read(Range r, int32_t depth) {
  for (size_t p = r.start; p < r.end;) {
    const char32_t c = s_[p];
    if (c == U'\\') {
      p = ReadControl(p, r.end, depth);
    } else if (c == U'^') {
      p = ReadDegree(p, r.end);
    } else if (c == U'{' && At(p, r.end, U"{,}"sv)) {
      out_.push_back(U',');
      p += 3;
    } else if (c == U'~') {
      out_.push_back(U' ');
      ++p;
    } else if (wide_ && c == U'|' && depth < kMaxDialectDepth) {
      p = ReadAbs(p + 1, false, r.end, depth);
    } else if (wide_ && c == U':' && At(p, r.end, U":="sv)) {
      out_.push_back(U'=');
      p += 2;
    } else if (wide_ && c == U'/') {
      out_.push_back(kDivide);
      ++p;
    } else {
      p = CopyPlain(p, r.end);
    }
  }
}

// Copies the code at p and the codes after it up to the next one that may
// begin a rewrite.
size_t DialectReader::CopyPlain(size_t p, size_t end) {
  const auto plain = [this](char32_t c) {
    return c != U'\\' && c != U'^' && c != U'{' && c != U'~' &&
           (!wide_ || (c != U'|' && c != U':' && c != U'/'));
  };
  size_t q = p + 1;
  while (q < end && plain(s_[q])) ++q;
  return Copy(p, q);
}

// A superscript degree sign: ^\circ or ^{\circ}.
size_t DialectReader::ReadDegree(size_t p, size_t end) {
  const size_t q = SkipBlanks(p + 1, end);
  for (View form : {U"\\circ"sv, U"{\\circ}"sv}) {
    if (At(q, end, form) &&
        (form[0] == U'{' || q + form.size() >= end || !IsLetter(s_[q + form.size()]))) {
      out_.push_back(kDegree);
      return q + form.size();
    }
  }
  out_.push_back(U'^');
  return p + 1;
}

size_t DialectReader::ReadControl(size_t p, size_t end, int32_t depth) {
  const View name = ControlName(p, end);
  const size_t after = p + 1 + name.size();
  if (name == U"times"sv || name == U"cdot"sv) {
    out_.push_back(kTimes);
  } else if (name == U"div"sv) {
    out_.push_back(kDivide);
  } else if (name == U"ast"sv) {
    out_.push_back(U'*');
  } else if (IsSpacing(name)) {
    out_.push_back(U' ');
  } else if (IsSizer(name)) {
    return ReadSizer(p, name, end, depth);
  } else if (depth >= kMaxDialectDepth) {
    return Copy(p, after);
  } else if (IsFunction(name)) {
    return ReadFunction(p, name, end, depth);
  } else if (!wide_) {
    return Copy(p, after);
  } else if (name == U"pi"sv) {
    out_.push_back(kPi);
  } else if (name == U"limits"sv || name == U"nolimits"sv || name == U"displaystyle"sv) {
  } else if (name == U"coloneqq"sv) {
    out_.push_back(U'=');
  } else if (name == U"mathrm"sv && (At(after, end, U"{e}"sv) || At(after, end, U"{d}"sv))) {
    out_.push_back(s_[after + 1]);
    return after + 3;
  } else if (name == U"lvert"sv) {
    return ReadAbs(after, true, end, depth);
  } else if (name == U"frac"sv || name == U"dfrac"sv || name == U"tfrac"sv || name == U"binom"sv) {
    return ReadTwoArguments(p, name, end, depth);
  } else if (name == U"sqrt"sv) {
    return ReadRoot(p, end, depth);
  } else if (name == U"sum"sv || name == U"int"sv) {
    return ReadLoop(p, name, end, depth);
  } else {
    return Copy(p, after);
  }
  return after;
}

// \left( and its kin: the bare bracket; square brackets become parentheses in
// the wide dialect, and an absolute value bar opens or closes one there.
size_t DialectReader::ReadSizer(size_t p, View name, size_t end, int32_t depth) {
  const size_t after = p + 1 + name.size();
  const size_t q = SkipBlanks(after, end);
  if (q >= end) return Copy(p, after);
  const char32_t d = s_[q];
  if (d == U'(' || d == U')') {
    out_.push_back(d);
    return q + 1;
  }
  if (d == U'[' || d == U']') {
    out_.push_back(!wide_ ? d : d == U'[' ? U'(' : U')');
    return q + 1;
  }
  if (d == U'.') return q + 1;
  const bool bar =
      d == U'|' || At(q, end, U"\\vert"sv) || At(q, end, U"\\lvert"sv) || At(q, end, U"\\rvert"sv);
  if (!bar) return Copy(p, after);
  const size_t barEnd = d == U'|' ? q + 1 : q + 1 + ControlName(q, end).size();
  if (wide_ && OpensDelimiter(name) && depth < kMaxDialectDepth) {
    return ReadAbs(barEnd, true, end, depth);
  }
  out_.push_back(U'|');
  return barEnd;
}

// \frac, \dfrac, \tfrac and \binom with TeX's arguments: groups or single
// tokens (\frac12 is a half).
size_t DialectReader::ReadTwoArguments(size_t p, View name, size_t end, int32_t depth) {
  const size_t after = p + 1 + name.size();
  size_t next = after;
  const std::optional<Range> a = Argument(after, end, next);
  if (!a) return Copy(p, after);
  const std::optional<Range> b = Argument(next, end, next);
  if (!b) return Copy(p, after);
  Copy(p, after);
  Braced(*a, depth + 1);
  Braced(*b, depth + 1);
  return next;
}

// \sqrt with TeX's argument, and \sqrt[n]{x} as the n-th root.
size_t DialectReader::ReadRoot(size_t p, size_t end, int32_t depth) {
  const size_t after = p + 5;
  size_t q = SkipBlanks(after, end);
  std::optional<Range> degree;
  if (q < end && s_[q] == U'[') {
    const size_t e = GroupEnd(q, end);
    if (e == kNone) return Copy(p, after);
    degree = Range{q + 1, e - 1};
    q = e;
  }
  size_t next = q;
  const std::optional<Range> x = Argument(q, end, next);
  if (!x) return Copy(p, after);
  CodeOrName(Command::kRoot, degree, p, after, depth);
  Braced(*x, depth + 1);
  return next;
}

// The argument of a function written without braces: a group, a bracket
// group (with \left and \right), a number with its degree sign, or one token.
// The wide dialect reads what TeX users mean by the rest: a command with its
// own arguments (\sin\frac{\pi}{6}), a number with the letters written
// against it (\sin 2x), and a power of the argument (\ln x^2 is ln(x^2)).
std::optional<Range> DialectReader::FunctionArgument(size_t p, size_t end, size_t& next,
                                                     bool& degrees) const {
  degrees = false;
  p = SkipBlanks(p, end);
  if (p >= end) return std::nullopt;
  if (s_[p] == U'(' || (s_[p] == U'\\' && IsSizer(ControlName(p, end)))) {
    size_t open = p;
    if (s_[p] == U'\\') open = SkipBlanks(p + 1 + ControlName(p, end).size(), end);
    const size_t e = GroupEnd(open, end);
    if (open >= end || s_[open] != U'(' || e == kNone) return std::nullopt;
    next = e;
    return Range{p, e};
  }
  std::optional<Range> x;
  if (IsNumberChar(s_[p])) {
    x = NumberArgument(p, end, degrees);
  } else {
    x = Argument(p, end, next);
    if (!x || s_[p] == U'{') return x;  // a group is the whole argument
    if (wide_ && s_[p] == U'\\') x->end = CommandEnd(p, end);
  }
  if (!x) return std::nullopt;
  next = x->end;
  if (wide_ && !degrees) next = x->end = PowerEnd(x->end, end);
  return x;
}

// A number token with its degree sign, and in the wide dialect the letters
// and symbols written against it.
std::optional<Range> DialectReader::NumberArgument(size_t p, size_t end, bool& degrees) const {
  size_t e = p;
  while (e < end && IsNumberChar(s_[e])) ++e;
  const size_t d = SkipBlanks(e, end);
  if (d < end && s_[d] == kDegree) {
    degrees = true;
    return Range{p, d + 1};
  }
  if (d < end && s_[d] == U'^') {
    const size_t q = SkipBlanks(d + 1, end);
    degrees = At(q, end, U"\\circ"sv) || At(q, end, U"{\\circ}"sv);
    if (degrees) return Range{p, q + (s_[q] == U'{' ? size_t{7} : size_t{5})};
  }
  while (wide_ && e < end &&
         (IsLetter(s_[e]) || (s_[e] == U'\\' && ControlName(e, end) == U"pi"sv))) {
    e += s_[e] == U'\\' ? size_t{3} : size_t{1};
  }
  return Range{p, e};
}

// The end of the command at p with the arguments it takes.
size_t DialectReader::CommandEnd(size_t p, size_t end) const {
  const View name = ControlName(p, end);
  size_t e = p + 1 + name.size();
  int32_t arguments = 0;
  if (name == U"frac"sv || name == U"dfrac"sv || name == U"tfrac"sv || name == U"binom"sv)
    arguments = 2;
  if (name == U"mathrm"sv || name == U"sqrt"sv) arguments = 1;
  if (name == U"sqrt"sv && SkipBlanks(e, end) < end && s_[SkipBlanks(e, end)] == U'[') {
    const size_t g = GroupEnd(SkipBlanks(e, end), end);
    if (g != kNone) e = g;
  }
  for (int32_t i = 0; i < arguments; ++i) {
    size_t n = e;
    if (!Argument(e, end, n)) break;
    e = n;
  }
  return e;
}

// The end of a power written after an argument, or `e` when none follows.
size_t DialectReader::PowerEnd(size_t e, size_t end) const {
  const size_t q = SkipBlanks(e, end);
  if (q >= end || s_[q] != U'^') return e;
  size_t n = q + 1;
  return Argument(q + 1, end, n) ? n : e;
}

// A function name with its power and, for \log, its base, and its argument
// without braces. The own dialect only gives braces to a number in degrees,
// so that its degree sign counts; the wide one reads every form.
size_t DialectReader::ReadFunction(size_t p, View name, size_t end, int32_t depth) {
  const size_t after = p + 1 + name.size();
  size_t q = after;
  std::optional<Range> power;
  std::optional<Range> base;
  size_t t = SkipBlanks(q, end);
  if (wide_ && t < end && s_[t] == U'^') power = Argument(t + 1, end, q);
  t = SkipBlanks(q, end);
  if (wide_ && name == U"log"sv && t < end && s_[t] == U'_') base = Argument(t + 1, end, q);
  size_t next = q;
  bool inDegrees = false;
  const std::optional<Range> x = FunctionArgument(q, end, next, inDegrees);
  if (!x) return Copy(p, after);
  const bool degrees = TakesDegrees(name) && inDegrees;
  if (!wide_ && !degrees) return Copy(p, after);
  const View exponent = power ? s_.substr(power->start, power->end - power->start) : View();
  if (exponent == U"-1"sv && TakesDegrees(name)) {
    out_ += U"\\arc"sv;
    out_.append(name);
    Braced(*x, depth + 1);
    return next;
  }
  if (power) out_.push_back(U'{');
  CodeOrName(Command::kLogBase, base, p, after, depth);
  Braced(*x, depth + 1);
  if (power) {
    out_ += U"}^"sv;
    Braced(*power, depth + 1);
  }
  return next;
}

// Where the body of a sum written without braces ends: at the first sign,
// relation or closing bracket outside its groups.
size_t DialectReader::BodyEnd(size_t p, size_t end) const {
  for (size_t q = SkipBlanks(p, end); q < end; ++q) {
    const char32_t c = s_[q];
    if (q > p && (c == U'+' || c == U'-' || c == U'=' || c == U'<' || c == U'>')) return q;
    if (c == U')' || c == U'}' || c == U']') return q;
    if (c == U'\\') {
      const View name = ControlName(q, end);
      if (name == U"right"sv || name == U"pm"sv) return q;
      q += name.size();
    } else if (const size_t e = GroupEnd(q, end); e != kNone) {
      q = e - 1;
    }
  }
  return end;
}

// The differential that ends an integral's body: d (or \mathrm{d}) and a
// letter, where the d does not end a name; one further differential is
// passed over for every integral inside the body.
std::optional<Range> DialectReader::Differential(size_t p, size_t end) {
  if (p >= noDifferential_.start && end <= noDifferential_.end) return std::nullopt;
  int32_t open = 1;
  bool seen = false;
  for (size_t q = p; q < end; ++q) {
    const char32_t c = s_[q];
    if (c == U'\\') {
      const View name = ControlName(q, end);
      if (name == U"int"sv) ++open;
      if (name == U"mathrm"sv && At(q + 7, end, U"{d}"sv)) {
        const size_t v = SkipBlanks(q + 10, end);
        seen = seen || (v < end && IsLetter(s_[v]));
        if (v < end && IsLetter(s_[v]) && --open == 0) return Range{q, v + 1};
      }
      q += name.size();
      continue;
    }
    if (const size_t e = GroupEnd(q, end); e != kNone) {
      q = e - 1;
      continue;
    }
    const bool starts = q == p || !IsLetter(s_[q - 1]);
    if (c == U'd' && starts && q + 1 < end && IsLetter(s_[q + 1]) &&
        (q + 2 >= end || !IsLetter(s_[q + 2]))) {
      seen = true;
      if (--open == 0) return Range{q, q + 2};
    }
  }
  // With no differential at all from p to end, none lies in any stretch
  // inside it, so integrals later in it need not look again.
  if (!seen) noDifferential_ = {p, end};
  return std::nullopt;
}

// \sum and \int with bounds in either order, \limits, and a body without
// braces: a sum's body runs to the next sign, an integral's to its
// differential. A body already in braces is the own dialect's form.
size_t DialectReader::ReadLoop(size_t p, View name, size_t end, int32_t depth) {
  const size_t after = p + 1 + name.size();
  size_t q = after;
  std::optional<Range> lower;
  std::optional<Range> upper;
  for (int i = 0; i < 3; ++i) {
    const size_t t = SkipBlanks(q, end);
    if (At(t, end, U"\\limits"sv) || At(t, end, U"\\nolimits"sv)) {
      q = t + 1 + ControlName(t, end).size();
    } else if (t < end && s_[t] == U'_' && !lower) {
      lower = Argument(t + 1, end, q);
    } else if (t < end && s_[t] == U'^' && !upper) {
      upper = Argument(t + 1, end, q);
    }
  }
  if (!lower || !upper) return Copy(p, after);
  const size_t b = SkipBlanks(q, end);
  Range body{b, 0};
  Range diff{0, 0};
  size_t next = 0;
  if (b < end && s_[b] == U'{' && GroupEnd(b, end) != kNone) {
    body = {b + 1, GroupEnd(b, end) - 1};
    next = GroupEnd(b, end);
    const size_t d = SkipBlanks(next, end);
    if (name == U"int"sv && (d >= end || s_[d] != U'{' || GroupEnd(d, end) == kNone)) {
      return Copy(p, after);
    }
    if (name == U"int"sv) {
      diff = {d + 1, GroupEnd(d, end) - 1};
      next = GroupEnd(d, end);
    }
  } else if (name == U"sum"sv) {
    body.end = BodyEnd(b, end);
    next = body.end;
  } else {
    const std::optional<Range> d = Differential(b, end);
    if (!d) return Copy(p, after);
    body.end = d->start;
    diff = *d;
    next = d->end;
  }
  if (body.end <= body.start) return Copy(p, after);
  Copy(p, after);
  out_.push_back(U'_');
  Braced(*lower, depth + 1);
  out_.push_back(U'^');
  Braced(*upper, depth + 1);
  Braced(body, depth + 1);
  if (name == U"int"sv) Braced(diff, depth + 1);
  return next;
}

// Where the absolute value opened before p closes: a bare bar closes at the
// next bare bar, \left| and \lvert at the \right| or \rvert that matches
// them; bars inside groups belong to those groups. Sets `after` past the
// closer; kNone when there is none.
size_t DialectReader::AbsClose(size_t p, bool sized, size_t end, size_t& after) const {
  int32_t open = 1;
  for (size_t q = p; q < end; ++q) {
    const char32_t c = s_[q];
    if (c == U'|' && !sized) {
      after = q + 1;
      return q;
    }
    if (c == U')' || c == U'}' || c == U']') return kNone;
    if (c == U'\\') {
      const View name = ControlName(q, end);
      size_t barEnd = q + 1 + name.size();
      bool opens = name == U"lvert"sv;
      bool closes = name == U"rvert"sv;
      if (IsSizer(name)) {
        const size_t t = SkipBlanks(barEnd, end);
        const bool bar = t < end && (s_[t] == U'|' || At(t, end, U"\\vert"sv));
        if (bar) barEnd = s_[t] == U'|' ? t + 1 : t + 5;
        opens = bar && OpensDelimiter(name);
        closes = bar && ClosesDelimiter(name);
      }
      if (sized && opens) ++open;
      if (sized && closes && --open == 0) {
        after = barEnd;
        return q;
      }
      q = barEnd - 1;
      continue;
    }
    if (const size_t e = GroupEnd(q, end); e != kNone) q = e - 1;
  }
  return kNone;
}

size_t DialectReader::ReadAbs(size_t innerStart, bool sized, size_t end, int32_t depth) {
  size_t after = innerStart;
  const size_t close = AbsClose(innerStart, sized, end, after);
  if (close == kNone || close == innerStart) {
    out_.push_back(U'|');
    return innerStart;
  }
  out_.push_back(CommandCode(Command::kAbs));
  Braced({innerStart, close}, depth + 1);
  return after;
}

}  // namespace

std::optional<size_t> UnbalancedBracket(std::u32string_view typed) {
  // Per kind, the count of open brackets and the first of them still open:
  // the bottom of the stack of openers, which changes only when the stack was
  // empty.
  std::array<size_t, 3> open{};
  std::array<size_t, 3> bottom{};
  std::optional<size_t> first;
  const auto note = [&first](size_t p) { first = first ? std::min(*first, p) : p; };
  for (size_t p = 0; p < typed.size(); ++p) {
    const char32_t c = typed[p];
    if (c == U'\\') {
      ++p;
      continue;
    }
    const size_t k = c == U'{' || c == U'}'   ? 0
                     : c == U'(' || c == U')' ? 1
                     : c == U'[' || c == U']' ? 2
                                              : 3;
    if (k == 3) continue;
    if (c == U'{' || c == U'(' || c == U'[') {
      if (open[k]++ == 0) bottom[k] = p;
    } else if (open[k] == 0) {
      note(p);
    } else {
      --open[k];
    }
  }
  for (size_t k = 0; k < 3; ++k) {
    if (open[k] != 0) note(bottom[k]);
  }
  return first;
}

bool IsLetterCommand(std::u32string_view name) {
  static constexpr std::array<std::u32string_view, 40> kLetters = {
      U"alpha",  U"beta",     U"gamma", U"delta",  U"epsilon", U"varepsilon", U"zeta",  U"eta",
      U"theta",  U"vartheta", U"iota",  U"kappa",  U"lambda",  U"mu",         U"nu",    U"xi",
      U"pi",     U"varpi",    U"rho",   U"varrho", U"sigma",   U"varsigma",   U"tau",   U"upsilon",
      U"phi",    U"varphi",   U"chi",   U"psi",    U"omega",   U"Gamma",      U"Delta", U"Theta",
      U"Lambda", U"Xi",       U"Pi",    U"Sigma",  U"Phi",     U"Psi",        U"Omega", U"ell"};
  return std::find(kLetters.begin(), kLetters.end(), name) != kLetters.end();
}

CodeString ReadDialect(std::u32string_view typed, bool wide) {
  if (typed.find_first_of(U"\\^{~|:/"sv) == View::npos) return CodeString(typed);
  return DialectReader(typed, wide).Read();
}

}  // namespace calc
