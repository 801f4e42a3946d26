#!/usr/bin/env bash
# CI for 32-bit Linux: installs g++-multilib when missing, builds the library
# and the whole test suite with g++ -m32 (GoogleTest compiled from its sources
# with the same flags, benchmarks off) in build-m32/, and runs it. 32-bit
# size_t, pointers and positions, and the 12-byte long double, are exercised
# as on 32-bit Windows. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)

tools/setup-debian.sh googletest g++-multilib

jobs="$(nproc)"
cmake --preset m32 >/dev/null
cmake --build --preset m32 -j "$jobs"
ctest --preset m32 -j "$jobs"
echo "ci-m32: finished in $(( $(date +%s) - start )) s"
