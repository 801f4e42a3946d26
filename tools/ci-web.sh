#!/usr/bin/env bash
# CI for the browser build: installs Debian's emscripten, chromium, node and
# npm when missing, installs the node packages of package-lock.json (npm ci),
# builds the WebAssembly module and the playground (tools/build-web.sh),
# type-checks the JavaScript (tsc on its JSDoc types), runs the node tests of
# the JavaScript module and the playground's tests in headless Chromium, and
# prints the module's size. Screenshots of the playground are left in
# web/screenshots/. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)

packages=(emscripten chromium python3 fonts-lmodern fonts-dejavu-core)
# A machine with node from elsewhere has npm with it; Debian's npm would
# conflict with that node.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
tools/setup-debian.sh "${packages[@]}"

# Every package comes from the npm registry: no other source may enter the lock.
if grep -o '"resolved": *"[^"]*"' package-lock.json | grep -v '"https://registry.npmjs.org/'; then
  echo "ci-web: package-lock.json names a source other than registry.npmjs.org" >&2
  exit 1
fi
npm ci --no-audit --no-fund

JOBS="$(nproc)" tools/build-web.sh

# The JSDoc types of the module, the playground and the tests, checked.
node_modules/.bin/tsc -p .

node --test tests/web/texcalc.test.mjs tests/web/worker.test.mjs
CHROMIUM="$(command -v chromium)" node --test tests/web/browser.test.mjs

wasm=web/wasm/texcalc-wasm.wasm
size_of() { gzip -9 -c "$@" | wc -c; }
echo "ci-web: module size: wasm $(wc -c <"$wasm") bytes ($(size_of "$wasm") gzip)," \
  "wasm + JavaScript $(cat "$wasm" web/wasm/texcalc-wasm.mjs web/texcalc.js | size_of) bytes gzip"
echo "ci-web: finished in $(( $(date +%s) - start )) s"
