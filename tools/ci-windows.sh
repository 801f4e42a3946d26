#!/usr/bin/env bash
# CI for 32-bit Windows: installs the mingw-w64 cross compiler and Wine (with
# Debian's i386 architecture for wine32) when missing, cross-builds
# texcalc.dll and the tests of the exported functions, checks the DLL's export
# and import tables, and runs the tests under Wine in a throwaway prefix inside
# build-mingw/. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "ci-windows: run: sudo dpkg --add-architecture i386" >&2
    exit 1
  fi
  dpkg --add-architecture i386
fi
tools/setup-debian.sh googletest g++-mingw-w64-i686-posix wine wine32:i386

jobs="$(nproc)"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs"
# Most of a test's time under Wine is process start-up, not work: run more
# tests at once than there are cores. A test is run a second time only when
# its first run fails: under this load Wine now and then crashes a process
# as it exits, after the test itself has passed. A test that fails twice
# still fails the run.
ctest --preset mingw -j "$(( jobs * 2 ))" --repeat until-pass:2
echo "ci-windows: finished in $(( $(date +%s) - start )) s"
