#!/bin/sh
# Installs what is missing, builds the release configuration, lays out build/program/ and starts
# the program, with the score file given on the command line if any.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DFRETSCRIPT_TESTS=OFF \
      -DFRETSCRIPT_PROGRAM_DIR="$PWD/build/program" >/dev/null
# Only the program: the benchmarks share this folder and may have left FRETSCRIPT_BENCH on in its cache.
cmake --build build/release --target fretscript

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR="$(mktemp -d)"
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
fi
exec build/program/fretscript "$@"
