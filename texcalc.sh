#!/usr/bin/env bash
# Calculates with the texcalc tool, setting everything up on first use:
#   ./texcalc.sh '\frac{1}{3}='        one calculation
#   ./texcalc.sh < worksheet.tex       standard input as one calculation
#   ./texcalc.sh --help                the tool's options
# On a fresh Debian machine it installs the missing packages (as root; as
# another user it names the one command to run), builds the tool in
# build-tool/ and then runs it with the arguments given. Later runs bring the
# tool up to date with the sources first. Build output is shown only when the
# build fails, so standard output holds only the result.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/build-tool"
tool="$build/cli/texcalc"

# Runs a build command with its output kept back; shows it if the command fails.
quietly() {
  local log
  log="$(mktemp)"
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "texcalc: the build failed" >&2
    exit 1
  fi
  rm -f "$log"
}

if [ ! -f "$build/CMakeCache.txt" ]; then
  # shellcheck disable=SC2046
  "$here/tools/setup-debian.sh" libedit-dev $(grep -v '^#' "$here/tools/render-packages.txt")
  echo "texcalc: building the tool in $build (first run only)..." >&2
  quietly cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DTEXCALC_TESTS=OFF -DTEXCALC_BENCHMARKS=OFF
fi
quietly cmake --build "$build" --target texcalc_cli -j "$(nproc)"
exec "$tool" "$@"
