#!/bin/sh
# Builds the system and runs the main job on the bundled sample.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake --build build -j"$(nproc)"
echo "The host program is not built yet; nothing to run."
