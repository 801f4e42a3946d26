// A corpus of formulas written the ways TeX users, KaTeX's and MathJax's
// documentation, SymPy's latex() and textbooks write them, each with its value
// computed independently (tests/data/dialect_corpus.tsv; tools/dialect_corpus.py
// checks the values against mpmath). Read in the wide dialect and written in
// the standard style through the handle interface, every formula
// computes to its value or is handed back as typed with a reason; none gives
// a wrong number.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "support/handle_client.h"

namespace {

struct CorpusRow {
  std::string worksheet;  // lines joined by line feeds
  std::string expected;   // the value, or "-" when handed back
};

const std::string kLineJoin = "\u00b6";

std::vector<CorpusRow> ReadCorpus() {
  std::ifstream in(TEXCALC_TEST_DATA_DIR "/dialect_corpus.tsv");
  std::vector<CorpusRow> rows;
  std::string row;
  while (std::getline(in, row)) {
    if (row.empty() || row[0] == '#') continue;
    const size_t tab = row.find('\t');
    CorpusRow r{row.substr(0, tab), row.substr(tab + 1, row.find('\t', tab + 1) - tab - 1)};
    for (size_t p; (p = r.worksheet.find(kLineJoin)) != std::string::npos;) {
      r.worksheet.replace(p, kLineJoin.size(), "\n");
    }
    rows.push_back(r);
  }
  return rows;
}

std::string LastLine(const std::string& text) { return text.substr(text.rfind('\n') + 1); }

// The number the standard style wrote: plain, or "m \times 10^{e}".
double ParseWritten(const std::string& text) {
  const size_t times = text.find(" \\times 10^{");
  if (times == std::string::npos) return std::stod(text);
  return std::stod(text.substr(0, times)) * std::pow(10.0, std::stod(text.substr(times + 12)));
}

TEST(DialectCorpus, EveryFormulaComputesItsValueOrIsHandedBack) {
  const std::vector<CorpusRow> rows = ReadCorpus();
  ASSERT_GE(rows.size(), 150u);
  const auto calculator = testsupport::NewCalculator();
  texcalc_options options = testsupport::DefaultOptions();
  options.fraction_digits = 15;
  options.large_exponent = 30;
  options.small_exponent = 20;
  options.mark_approximate = 0;
  options.style = TEXCALC_STYLE_STANDARD;
  ASSERT_EQ(texcalc_calculator_set_options(calculator.get(), &options), TEXCALC_OK);
  for (const CorpusRow& row : rows) {
    const testsupport::HandleOutcome outcome =
        testsupport::CalculateOn(calculator.get(), row.worksheet);
    ASSERT_EQ(outcome.status, TEXCALC_OK) << row.worksheet;
    ASSERT_FALSE(outcome.lines.empty()) << row.worksheet;
    const testsupport::HandleLine& last = outcome.lines.back();
    const std::string typed = LastLine(row.worksheet);
    const std::string written = last.text;
    if (row.expected == "-") {
      EXPECT_EQ(written, typed) << "handed back as typed: " << row.worksheet;
      EXPECT_TRUE(last.status == TEXCALC_LINE_NOT_COMPUTED || last.status == TEXCALC_LINE_LIMIT)
          << row.worksheet;
      EXPECT_NE(last.reason, TEXCALC_REASON_NONE) << row.worksheet;
      continue;
    }
    const std::string result = written.substr(std::min(typed.size(), written.size()));
    if (written.substr(0, typed.size()) != typed || result.empty()) {
      ADD_FAILURE() << "no result: " << row.worksheet << " gives " << written;
      continue;
    }
    const double value = ParseWritten(result);
    const double expected = std::stod(row.expected);
    EXPECT_NEAR(value, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << row.worksheet;
    EXPECT_TRUE(last.status == TEXCALC_LINE_COMPUTED || last.status == TEXCALC_LINE_APPROXIMATE)
        << row.worksheet;
  }
}

}  // namespace
