#!/usr/bin/env bash
# Sets up what is missing on a Debian machine, builds, and runs every test.
#   ./test.sh            release build in build/
#   ./test.sh asan       AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
#   ./test.sh ci         release build with warnings as errors
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
# With the renderer's libraries and fonts: the build leaves the renderer out
# where they are missing, except in the ci preset, which requires it.
# shellcheck disable=SC2046
tools/setup-debian.sh $(grep -v '^#' tools/render-packages.txt)
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
