// Random calculator lines for checking fast routines against plain versions
// of their rules: rich in brackets of all three kinds (so matched, mismatched
// and unclosed groups all occur), blanks, operators, symbols, digit tokens,
// number references, commands, equals signs and the result mark, with runs of one operator
// between terms so that chains form.
#pragma once

#include <array>
#include <memory>
#include <random>
#include <string>

#include "calc/codes.h"
#include "calc/ct_string.h"
#include "calc/decimal.h"

namespace calc::test {

class RandomLines {
 public:
  explicit RandomLines(uint32_t seed) : random_(seed) {}

  // The codes of a line of up to maxLength codes; '#' stands for a number.
  std::u32string Text(size_t maxLength) {
    static const std::u32string kAlphabet =
        U"{}(){}()[]{}()  \u3000+-+-\u00D7\u00F7*^!=/xyxyz1,\uFF0E\uFF10####\U000F0000\uFF1D\u2252"
        U"\U000F0100\U000F0102\U000F010D\U000F0101\uFF0B\uFF0D\uFF01";
    const std::u32string chain = ChainTerm();
    std::u32string text;
    const size_t length = random_() % (maxLength + 1);
    while (text.size() < length) {
      if (random_() % 4 == 0) {
        text += chain;  // the same term and operator again: chains form
      } else {
        text.push_back(kAlphabet[random_() % kAlphabet.size()]);
      }
    }
    return text;
  }

  // The line of `text` in `context`, each '#' a new number with one of a few
  // values that combine in every way (zero divides to infinity).
  static CTString Build(std::unique_ptr<CalcContext>& context, const std::u32string& text) {
    static const std::array<const char*, 6> kValues = {"2", "3", "0", "1", "0.5", "-1"};
    CTString line(&context);
    size_t numbers = 0;
    for (char32_t c : text) {
      if (c == U'#') {
        line.push_back(context->AppendNumber(Decimal(kValues[numbers++ % kValues.size()])));
      } else {
        line.push_back(c);
      }
    }
    return line;
  }

  // A random line in the generator's own context (valid until the next one).
  CTString Next(size_t maxLength) {
    context_->Reset();
    return Build(context_, Text(maxLength));
  }

 private:
  // An operator and a short term, such as "+x", "×(#+y)" or "^{x}".
  std::u32string ChainTerm() {
    static const std::u32string kOperators = U"+-\u00D7\u00F7*^! \uFF0B\uFF0D\uFF01";
    static const std::array<std::u32string, 8> kTerms = {U"x", U"#", U"(#+y)", U"{x}", U"2",
                                                         U"\U000F0102x", U"(x]", U"{#"};
    std::u32string term;
    term.push_back(kOperators[random_() % kOperators.size()]);
    return term + kTerms[random_() % kTerms.size()];
  }

  std::mt19937 random_;
  std::unique_ptr<CalcContext> context_ = std::make_unique<CalcContext>();
};

// The same text as two lines, each in a context of its own, for a fast
// routine and its plain version to change side by side. Both contexts are
// reset for every pair, so that a pair is valid until the next one.
class TwinLines {
 public:
  struct Pair {
    CTString fast;
    CTString plain;
  };

  Pair Build(const std::u32string& text) {
    fastContext_->Reset();
    plainContext_->Reset();
    return {RandomLines::Build(fastContext_, text), RandomLines::Build(plainContext_, text)};
  }

 private:
  std::unique_ptr<CalcContext> fastContext_ = std::make_unique<CalcContext>();
  std::unique_ptr<CalcContext> plainContext_ = std::make_unique<CalcContext>();
};

}  // namespace calc::test
