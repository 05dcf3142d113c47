#!/bin/sh
# Builds the release configuration with the benchmarks and runs every benchmark program.
# Arguments are passed to each program (for example --benchmark_filter=Layout).
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFRETSCRIPT_TESTS=OFF \
      -DFRETSCRIPT_BENCH=ON -DFRETSCRIPT_PROGRAM_DIR="$PWD/build/program" >/dev/null
cmake --build build/release

export QT_QPA_PLATFORM=offscreen
for program in build/release/bench/bench_*; do
    [ -x "$program" ] || continue
    echo "== $(basename "$program")"
    "$program" "$@"
done
