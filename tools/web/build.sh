#!/usr/bin/env bash
# The browser build: tools/web/build.sh [BUILD_DIR]  (default build-web)
# Needs emscripten, chromium and node (make web installs them). Writes
# BUILD_DIR/site/ (index.html, vibe.js, vibe.wasm, vibe.data) and installs
# the web tests' node packages from tests/web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-web}
jobs=${JOBS:-$(nproc)}
# Debian's emcc finds its node modules there; a node from elsewhere does not look.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
node=$(command -v node)
# Once per lock file: the packages stay until it changes.
if [ ! -f tests/web/node_modules/.package-lock.json ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
tools/web/build_deps.sh "$build/deps"
deps=$(realpath "$build/deps")
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CROSSCOMPILING_EMULATOR="$node" \
  -DPNG_LIBRARY="$deps/lib/libpng.a" -DPNG_PNG_INCLUDE_DIR="$deps/include" \
  -DZLIB_LIBRARY="$deps/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps/include"
cmake --build "$build" -j"$jobs"
echo "The page is in $build/site: python3 -m http.server -d $build/site"
