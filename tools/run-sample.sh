#!/bin/sh
# Builds the system and runs the main job on the bundled sample: the sample
# road drawing is written as DXF, then the host program opens it, runs the
# bundled script and saves the result.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake --build build -j"$(nproc)"
mkdir -p build/samples
rm -f build/samples/sample_out.040
build/bin/make_sample samples/make_sample/sample_road.txt build/samples/sample_road.dxf
build/bin/vantor --open build/samples/sample_road.dxf --support samples/vantor \
  --save build/samples/sample_out.dxf samples/vantor/sample.scr
echo "Sample drawing saved to $(pwd)/build/samples/sample_out.dxf"
echo "Sample axis exported to $(pwd)/build/samples/sample_out.040"
