#!/bin/sh
# Builds the libFuzzer targets with clang and runs one of them: scripts/fuzz.sh <target> [seconds]
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DFRETSCRIPT_TESTS=OFF -DFRETSCRIPT_FUZZ=ON >/dev/null
cmake --build build/fuzz

target="${1:?usage: scripts/fuzz.sh <target> [seconds]}"
seconds="${2:-60}"
export QT_QPA_PLATFORM=offscreen
# The working corpus starts from the shipped seeds, valid files of each kind and version, so that the
# fuzzer reaches past the readers' first checks from its first run.
mkdir -p "build/fuzz/corpus/$target"
if [ -d "fuzz/seeds/$target" ]; then
    cp fuzz/seeds/"$target"/* "build/fuzz/corpus/$target/"
fi
exec "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" "build/fuzz/corpus/$target"
