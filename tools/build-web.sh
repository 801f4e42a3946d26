#!/usr/bin/env bash
# Builds the browser files into web/: the WebAssembly module (preset wasm,
# Debian's emscripten) into web/wasm/, and KaTeX from node_modules (npm ci)
# into web/vendor/katex/, so that web/ can be served as it is, offline.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh emscripten

# Debian's emscripten finds its JavaScript tools (acorn) there, also when the
# node on the PATH is not Debian's own.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "${JOBS:-4}"

[ -d node_modules/katex ] || npm ci --no-audit --no-fund
rm -rf web/vendor/katex
mkdir -p web/vendor/katex
cp node_modules/katex/dist/katex.min.js node_modules/katex/dist/katex.min.css web/vendor/katex/
cp -r node_modules/katex/dist/fonts web/vendor/katex/
cp node_modules/katex/LICENSE web/vendor/katex/
echo "build-web: web/ is ready; serve it with: python3 -m http.server -d web 8000"
