#!/bin/sh
# Builds the system and runs the main job on the bundled sample.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake --build build -j"$(nproc)"
# The main job: the host program runs the bundled sample script.
build/bin/vantor --support samples/vantor samples/vantor/sample.scr
