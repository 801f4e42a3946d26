#!/usr/bin/env bash
# The installed package as a consumer sees it: installs the ci build into a
# scratch prefix, checks the SONAME and the installed tool, builds and runs
# one consumer through find_package and one through pkg-config, both outside
# the tree, and checks that a project adding texcalc with add_subdirectory
# gets neither the tests nor the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
tools/setup-debian.sh pkg-config
jobs="$(nproc)"
source="$PWD"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"

cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs" --target texcalc texcalc_cli
cmake --install build --prefix "$prefix" >/dev/null

fail() { echo "ci-install: $*" >&2; exit 1; }
version="$(sed -n 's/^#define TEXCALC_VERSION_STRING "\(.*\)"$/\1/p' interface/texcalc2.h)"
libdir="$prefix/lib"
[ -f "$libdir/libtexcalc.so.$version" ] || fail "libtexcalc.so.$version not installed"
soname="$(objdump -p "$libdir/libtexcalc.so.$version" | awk '$1 == "SONAME" {print $2}')"
[ "$soname" = "libtexcalc.so.${version%%.*}" ] || fail "SONAME is '$soname'"
[ -L "$libdir/$soname" ] && [ -L "$libdir/libtexcalc.so" ] || fail "library links missing"
for header in texcalc.h texcalc2.h; do
  [ -f "$prefix/include/$header" ] || fail "$header not installed"
done
[ "$("$prefix/bin/texcalc" '1+2=')" = '1+2= 3' ] || fail "installed texcalc does not calculate"

# Consumers, copied out of the tree so that nothing of it is in reach.
cp -r examples/consumer-cmake examples/consumer-pkgconfig "$scratch/"
cmake -S "$scratch/consumer-cmake" -B "$scratch/consumer-cmake/build" \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/consumer-cmake/build" >/dev/null
"$scratch/consumer-cmake/build/consumer"

export PKG_CONFIG_PATH="$libdir/pkgconfig"
[ "$(pkg-config --modversion texcalc)" = "$version" ] || fail "pkg-config version"
make -s -C "$scratch/consumer-pkgconfig"
LD_LIBRARY_PATH="$libdir" "$scratch/consumer-pkgconfig/consumer"

# A parent project: configuring is enough to see which targets it would build.
mkdir "$scratch/parent"
cat >"$scratch/parent/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(parent LANGUAGES C CXX)
add_subdirectory("$source" texcalc)
CMAKE
cmake -S "$scratch/parent" -B "$scratch/parent/build" >/dev/null
targets="$(cmake --build "$scratch/parent/build" --target help)"
grep -q '\btexcalc\b' <<<"$targets" || fail "parent project lacks the library"
! grep -Eq 'api_tests|core_tests|texcalc_bench|fuzz_' <<<"$targets" || fail "parent project builds tests"
echo "ci-install: finished in $(( $(date +%s) - start )) s"
