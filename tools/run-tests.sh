#!/bin/sh
# Builds everything and runs every test; in CI (or with FUZZ=1) the readers of
# outside files are fuzzed too, 15 minutes in all (tests/fuzz/run-fuzz.sh).
set -e
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
# CI builds the same optimised code without debug information, which is about
# a quarter of the compile time; no test reads debug information.
nodebug=""
[ -n "$CI" ] && [ -z "$BUILD_TYPE" ] && nodebug="-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
cmake -S . -B build -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} ${nodebug:+"$nodebug"}
cmake --build build -j"$jobs"
# Under the sanitizers (BUILD_TYPE=Asan) undefined behaviour fails its test;
# leaks are not checked: the civil layer keeps its registrations for the
# process, as the fuzzers also allow.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
ctest --test-dir build --output-on-failure -j"$jobs"
if [ -n "$CI" ] || [ -n "$FUZZ" ]; then
  tests/fuzz/run-fuzz.sh
fi
