#!/bin/sh
# The builds ./test.sh does not make, checked as CI checks them: the release configuration and the
# benchmarks compile without a warning (GCC at -O3 warns where the test build at -O1 cannot see),
# and every fuzz target builds with clang and runs a few seconds from its seeds, so that a target
# that stops building or crashes at once is seen the day it happens.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

# The benchmarks are built here rather than in the test build: ctest never runs them, and at -O3
# without the sanitizers they cost a fraction of the time.
cmake -S . -B build/release-check -G Ninja -DCMAKE_BUILD_TYPE=Release -DFRETSCRIPT_TESTS=OFF \
      -DFRETSCRIPT_BENCH=ON -DFRETSCRIPT_WERROR=ON -DFRETSCRIPT_PROGRAM_DIR="$PWD/build/release-check/program" >/dev/null
cmake --build build/release-check

CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DFRETSCRIPT_TESTS=OFF -DFRETSCRIPT_FUZZ=ON >/dev/null
cmake --build build/fuzz

seconds="${FUZZ_SECONDS:-5}"
export QT_QPA_PLATFORM=offscreen
for seeds in fuzz/seeds/*/; do
    target="$(basename "$seeds")"
    corpus="$(mktemp -d)"
    cp "$seeds"* "$corpus/"
    echo "fuzz_$target: ${seconds} s from its seeds"
    "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" >"$corpus.log" 2>&1 || {
        tail -n 40 "$corpus.log"
        rm -rf "$corpus" "$corpus.log"
        exit 1
    }
    rm -rf "$corpus" "$corpus.log"
done
