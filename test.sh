#!/usr/bin/env bash
# Sets up what is missing on a Debian machine, builds, and runs every test.
#   ./test.sh            release build in build/
#   ./test.sh asan       AddressSanitizer + UndefinedBehaviorSanitizer, debug assertions on, in build-asan/
#   ./test.sh ci         release build with warnings as errors
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
tools/setup-debian.sh
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
