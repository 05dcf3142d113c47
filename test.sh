#!/bin/sh
# Installs what is missing, checks which folders include which, builds with warnings as errors and
# the address and undefined-behaviour sanitizers, and runs every test.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-layers.sh

XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

# Line tables (-g1) are all the sanitizers' reports need; full debug information would cost a third
# of the build. A unity build compiles eight sources as one, so that the headers' inline code and the
# templates they share are made once rather than once a source: half the compilation of the tests.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DCMAKE_UNITY_BUILD=ON -DFRETSCRIPT_WERROR=ON -DFRETSCRIPT_SANITIZE=ON -DFRETSCRIPT_BENCH=OFF
cmake --build build/test

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"
