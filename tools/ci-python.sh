#!/usr/bin/env bash
# CI for the Python package: builds the shared library (preset ci, build/),
# builds the package's wheel with the library bundled, installs it into a
# fresh virtual environment with no package index, and runs the package's
# tests and docstring examples against the installed copy. Debian's own
# Python is used (not whatever python3 comes first on PATH), with its pytest
# seen through the environment's system site packages.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)

tools/setup-debian.sh python3 python3-venv python3-pip python3-pytest

python=/usr/bin/python3
# Nothing but the files named below may be installed: no index, no local wheels.
export PIP_NO_INDEX=1
unset PIP_FIND_LINKS
work=build/python
jobs="$(nproc)"
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs" --target texcalc

rm -rf "$work"
mkdir -p "$work"
"$python" -m venv --system-site-packages "$work/venv"
venv_python="$work/venv/bin/python"
TEXCALC_LIBRARY_BUILD="$PWD/build/libtexcalc.so" \
  "$venv_python" -m pip wheel --quiet --no-index --no-deps -w "$work/dist" ./python
"$venv_python" -m pip install --quiet --no-index "$work"/dist/texcalc-*.whl

# From inside the build folder, so that nothing but the installed package is
# importable as texcalc.
cd "$work"
env -u TEXCALC_LIBRARY "$PWD/venv/bin/python" -m pytest -q -p no:cacheprovider \
  ../../python/tests
env -u TEXCALC_LIBRARY "$PWD/venv/bin/python" -m pytest -q -p no:cacheprovider \
  --doctest-modules --pyargs texcalc
echo "ci-python: finished in $(( $(date +%s) - start )) s"
