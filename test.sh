#!/usr/bin/env bash
# Sets up what is missing on a Debian machine, builds, and runs every test.
#   ./test.sh            release build in build/
#   ./test.sh asan       AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
#   ./test.sh ci         release build with warnings as errors
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
# The renderer's libraries and fonts; the build leaves the renderer out where
# they are missing, except in the ci preset, which requires it.
tools/setup-debian.sh pkg-config libcairo2-dev libharfbuzz-dev libfreetype-dev libfontconfig-dev \
  fonts-lmodern fonts-dejavu-core
jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
