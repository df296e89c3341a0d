#!/bin/sh
# Builds everything and runs every test.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
