#!/usr/bin/env bash
# The standard style against a real TeX renderer: every standard-style output
# of the dialect corpus and of the calculator's test tables is rendered with
# KaTeX (from npm, under node) and any parse error fails the run. Also checks
# the corpus's expected values against mpmath.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
# node and npm come from Debian unless the machine has them already (a node
# of its own bundles npm, which Debian's npm package would conflict with).
packages=(python3 python3-mpmath)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
tools/setup-debian.sh "${packages[@]}"
# KaTeX as package-lock.json pins it, as the playground bundles it.
[ -d node_modules/katex ] || npm ci --no-audit --no-fund
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)" --target standard_outputs
python3 tools/dialect_corpus.py tests/data/dialect_corpus.tsv
NODE_PATH="$PWD/node_modules" node tests/katex/katex_check.cjs build/tests/standard_outputs
echo "ci-katex: finished in $(( $(date +%s) - start )) s"
