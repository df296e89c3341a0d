#!/bin/sh
# Builds the fuzz targets with clang under the address and undefined-behaviour
# sanitizers (only what they need) and runs each for its share of FUZZ_BUDGET
# seconds (900 in all: half for the DXF target, the rest shared by the others;
# FUZZ_SECONDS sets every target's time instead), starting from the seeds in
# the tree (the script target also from the sample scripts, with every plug-in
# loaded). An input that crashes is kept in build-fuzz/findings/<target>/; turn
# it into a test case of the reader and add it to the target's seeds.
set -e
cd "$(dirname "$0")/../.."
targets="dxf landxml points reb xml volume isybau legend vehicles script"
count=$(echo $targets | wc -w)
budget=${FUZZ_BUDGET:-900}
# Drawings come from anywhere and their reader has the most to get wrong; its
# faults took minutes of fuzzing to find, where the other readers ran clean.
dxf_seconds=${FUZZ_SECONDS:-$(( budget / 2 ))}
seconds=${FUZZ_SECONDS:-$(( (budget - budget / 2) / (count - 1) ))}
dir=${FUZZ_BUILD_DIR:-build-fuzz}
# Absolute: the script target works in a folder of its own, away from the tree.
case $dir in /*) ;; *) dir="$PWD/$dir" ;; esac
jobs=${FUZZ_JOBS:-$(nproc)}
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_COMPILER=clang++ $launcher -DVANTOR_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only -fno-omit-frame-pointer $sanitize -fsanitize=fuzzer-no-link" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build "$dir" -j"$jobs" --target $(for t in $targets; do printf "fuzz_%s " "$t"; done)
seeds="$PWD/tests/fuzz/seeds"
# run TARGET OPTION SEED_DIR...: new inputs go to the corpus in the build tree (the
# first folder named), never to the seed folders of the source tree.
run() {
  target=$1
  option=$2
  shift 2
  limit=$seconds
  [ "$target" = dxf ] && limit=$dxf_seconds
  mkdir -p "$dir/corpus/$target" "$dir/findings/$target"
  echo "fuzzing $target for ${limit}s"
  ASAN_OPTIONS="detect_leaks=$leaks" "$dir/bin/fuzz_$target" -max_total_time="$limit" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$dir/findings/$target/" $option "$dir/corpus/$target" "$@" \
    2>"$dir/findings/$target.log" || { tail -60 "$dir/findings/$target.log"; exit 1; }
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$dir/findings/$target.log" || true
}
# The civil layer and the plug-ins keep their registrations for the process: no leak checks there.
leaks=0
# The reader's test fixtures, damaged drawings among them, are seeds too.
run dxf -dict=tests/fuzz/dxf.dict "$seeds/dxf" tests/platform/acad_dxf_files/fixtures
# Scripts mutated as users mistype them, from the samples and the README's worked examples.
run script -use_value_profile=0 "$seeds/script" "$PWD/samples/vantor"
leaks=1
run landxml -use_value_profile=0 tests/platform/civil_surface/fixtures
run points -use_value_profile=0 "$seeds/points"
run reb -use_value_profile=0 "$seeds/reb"
run volume -use_value_profile=0 "$seeds/volume"
run xml -dict=tests/fuzz/xml.dict "$seeds/xml"
run isybau -use_value_profile=0 "$seeds/isybau" tests/ARX/civ_isybau/isybau
run legend -dict=tests/fuzz/xml.dict "$seeds/legend"
run vehicles -dict=tests/fuzz/xml.dict "$seeds/vehicles"
