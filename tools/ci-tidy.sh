#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy on the library, the interface and
# the tool; any report fails the run. The compile database comes from the
# tidy preset, which compiles with clang: a database of the GCC build names
# GCC's precompiled header, which clang cannot read. Clang's own
# precompiled header is built first (a few seconds), so that the decimal
# type's templates are parsed once instead of once per calculator source.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
tools/setup-debian.sh clang clang-tidy
jobs="$(nproc)"
cmake --preset tidy >/dev/null
make -s -C build-tidy -f CMakeFiles/texcalc_core.dir/build.make \
  CMakeFiles/texcalc_core.dir/cmake_pch.hxx.pch >/dev/null
run-clang-tidy -p build-tidy -j "$jobs" -quiet \
  "$PWD/(text|calc|text2tex|label|interface|cli)/[^/]*\.cpp$" >build-tidy/report.txt 2>&1 || {
  grep -E "(warning|error):" build-tidy/report.txt >&2 || cat build-tidy/report.txt >&2
  exit 1
}
echo "ci-tidy: finished in $(( $(date +%s) - start )) s"
