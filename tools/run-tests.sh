#!/bin/sh
# Builds everything and runs every test; in CI (or with FUZZ=1) the readers of
# outside files are fuzzed too, 30 seconds each (tests/fuzz/run-fuzz.sh).
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
if [ -n "$CI" ] || [ -n "$FUZZ" ]; then
  tests/fuzz/run-fuzz.sh
fi
