#!/usr/bin/env bash
# Sets up what is missing on a Debian machine, builds, and runs every test.
#   ./test.sh            release build in build/
#   ./test.sh asan       AddressSanitizer + UndefinedBehaviorSanitizer, debug assertions on, in build-asan/
#   ./test.sh ci         release build with warnings as errors
# Quiet unless something fails: the build's and the tests' output goes to a
# log file, and what is printed is one line per failing test and a summary.
# TEXCALC_VERBOSE=1 prints everything as it happens; with CI set, a failure
# prints the whole log.
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
# With the tool's line editor, the JSON schema checker of its tests, and the
# renderer's libraries and fonts: the build leaves the renderer out where
# they are missing, except in the ci preset, which requires it.
# shellcheck disable=SC2046
tools/setup-debian.sh libedit-dev python3 python3-jsonschema $(grep -v '^#' tools/render-packages.txt)
jobs="$(nproc)"
log="$PWD/test-$preset.log"

if [ "${TEXCALC_VERBOSE:-0}" = 1 ]; then
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  exec ctest --preset "$preset" -j "$jobs"
fi

: >"$log"
if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$jobs"; } >>"$log" 2>&1; then
  if [ -n "${CI:-}" ]; then cat "$log" >&2; else grep -E "error|Error" "$log" | head -n 20 >&2 || true; fi
  echo "test.sh: the build failed; the full log is $log" >&2
  exit 1
fi
status=0
ctest --preset "$preset" -j "$jobs" --output-on-failure >>"$log" 2>&1 || status=$?
# ctest lists the failed tests as "  12 - Name (Failed)" after its summary.
sed -n '/The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \(.*\)$/FAILED \1/p' "$log"
grep -E "tests passed, [0-9]+ tests failed out of" "$log" | tail -n 1 || true
if [ "$status" -ne 0 ]; then
  # In CI the log file is gone with the machine, so it is shown.
  [ -n "${CI:-}" ] && cat "$log" >&2
  echo "test.sh: the full log is $log" >&2
fi
exit "$status"
