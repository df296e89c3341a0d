#!/bin/sh
# Builds the system and runs the main job on the bundled sample: the sample
# road drawing is written as DXF, then the host program opens it, runs the
# bundled script and saves the result.
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
cmake --build build -j"$(nproc)" --target main_job
mkdir -p build/samples
# The commands of the main job as the README prints them: the plug-ins ask
# before they overwrite an output, so an earlier run's go first.
rm -f build/samples/sample_out.* "build/samples/Achse 1"* "build/samples/Gelaende Prismen.txt" build/samples/sewer_out.*
build/bin/make_sample samples/make_sample/sample_road.txt build/samples/sample_road.dxf
build/bin/vantor --open build/samples/sample_road.dxf --support samples/vantor --save build/samples/sample_out.dxf samples/vantor/sample.scr
# The next day: the saved drawing opened again and the road changed; what the
# plug-ins built on it follows.
build/bin/vantor --open build/samples/sample_out.dxf --support samples/vantor \
  --save build/samples/sample_changed.dxf samples/vantor/change_road.scr
# The saved drawings must open in an independent reader.
/usr/bin/python3 -c 'import sys, ezdxf
bad = False
for path in sys.argv[1:]:
    auditor = ezdxf.readfile(path).audit()
    for error in auditor.errors: print(path, "ezdxf audit:", error.message, file=sys.stderr)
    bad = bad or auditor.has_errors
sys.exit(1 if bad else 0)' build/samples/sample_out.dxf build/samples/sample_changed.dxf
echo "Sample drawing saved to $(pwd)/build/samples/sample_out.dxf"
echo "The road turned and its first curve tightened from R 250 to R 240 the next day: $(pwd)/build/samples/sample_changed.dxf"
echo "Design-standard check report of the sample road: $(pwd)/build/samples/Achse 1.TXT"
echo "The road axis exported as KA40 to $(pwd)/build/samples/sample_out.040"
echo "Cross sections of the sample lines as DA66: $(pwd)/build/samples/sample_out.d66"
echo "Reports (GLS, cross sections, points; .txt, .xlsx, .html): $(pwd)/build/samples/Achse 1 *"
echo "Earthwork listing and REB file of the cut: $(pwd)/build/samples/sample_out.vol, sample_out.13d"
echo "The sample sewer exported as ISYBAU K and LK: $(pwd)/build/samples/sewer_out.K, sewer_out.LK"
echo "Prism report of the terrain above the plane at 90 m: $(pwd)/build/samples/Gelaende Prismen.txt"
echo "The start of the road as the host displays it: $(pwd)/build/samples/sample_road.png"
