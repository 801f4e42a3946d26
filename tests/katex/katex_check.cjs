// Renders every standard-style output of the dialect corpus and of the
// calculator's test tables with KaTeX and fails on any parse error.
//
//   node tests/katex/katex_check.cjs STANDARD_OUTPUTS_TOOL
//
// The worksheets are the corpus rows (tests/data/dialect_corpus.tsv) and the
// first string of every case of the calculator's table tests. A worksheet is
// checked only when KaTeX reads its typed lines, since the standard style hands
// a line it cannot compute back as typed: what must render is what the
// calculator adds. KaTeX is found through NODE_PATH.
"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const katex = require("katex");

const root = path.resolve(__dirname, "..", "..");
const tables = [
  "tests/calc/one_line_test.cpp", "tests/calc/operators_lines_test.cpp",
  "tests/calc/operators_values_test.cpp", "tests/calc/evaluate_levels_test.cpp",
  "tests/calc/summation_test.cpp", "tests/calc/functions_test.cpp",
  "tests/calc/dialect_test.cpp", "tests/interface/calculator_driver_test.cpp",
  "tests/interface/calculator_functions_test.cpp", "tests/interface/handle_reasons_test.cpp",
  "tests/interface/handle_calculator_test.cpp",
];

// The value of a C++ string literal's body (escapes \\ \" \n \t \uXXXX).
function unescape(body) {
  return body.replace(/\\(u[0-9a-fA-F]{4}|.)/g, (_, e) =>
    e[0] === "u" && e.length === 5 ? String.fromCharCode(parseInt(e.slice(1), 16))
      : e === "n" ? "\n" : e === "t" ? "\t" : e);
}

function tableWorksheets(file) {
  const source = fs.readFileSync(path.join(root, file), "utf8");
  const found = [];
  const re = /\b[A-Z]\w*Case\s*\{\s*(?:u8|u|U)?"((?:[^"\\\n]|\\.)*)"/g;
  for (let m; (m = re.exec(source));) found.push(unescape(m[1]));
  return found;
}

function corpusWorksheets() {
  const rows = fs.readFileSync(path.join(root, "tests/data/dialect_corpus.tsv"), "utf8");
  return rows.split("\n").filter((r) => r && !r.startsWith("#"))
    .map((r) => r.split("\t")[0].split("\u00b6").join("\n"));
}

function renders(tex) {
  try {
    katex.renderToString(tex, { throwOnError: true, strict: "ignore" });
    return null;
  } catch (e) {
    return e.message;
  }
}

const worksheets = corpusWorksheets();
for (const file of tables) worksheets.push(...tableWorksheets(file));
const input = worksheets.map((w) => w + "\0").join("");
const output = execFileSync(process.argv[2], { input, maxBuffer: 1 << 28 }).toString("utf8");
const results = output.split("\0");
let checked = 0;
let failed = 0;
let skipped = 0;
worksheets.forEach((worksheet, i) => {
  if (worksheet.split("\n").some((line) => renders(line) !== null)) {
    skipped += 1;
    return;
  }
  for (const line of results[i].split("\n")) {
    checked += 1;
    const error = renders(line);
    if (error === null) continue;
    failed += 1;
    console.error(`does not render: ${JSON.stringify(line)}\n  from ${JSON.stringify(worksheet)}\n  ${error}`);
  }
});
console.log(`katex ${katex.version}: ${checked} lines of ${worksheets.length - skipped} worksheets ` +
            `checked (${skipped} not TeX that KaTeX reads as typed), ${failed} failed`);
process.exit(failed === 0 && checked > 0 ? 0 : 1);
