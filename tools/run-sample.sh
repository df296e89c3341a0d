#!/bin/sh
# Builds the system and runs the main job on the bundled sample: the sample road
# drawn into a DXF drawing.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake --build build -j"$(nproc)" --target make_sample
mkdir -p build/samples
build/bin/make_sample samples/make_sample/sample_road.txt build/samples/sample_road.dxf
echo "Sample drawing written to $(pwd)/build/samples/sample_road.dxf"
