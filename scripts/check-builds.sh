#!/bin/sh
# The builds ./test.sh does not make, checked as CI checks them: the release configuration and the
# benchmarks compile without a warning (GCC at -O3 warns where the test build at -O1 cannot see),
# and every fuzz target builds with clang, replays its seeds and tries a fixed set of inputs, so that
# a target that stops building or crashes on a known input is seen the day it happens.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

# The benchmarks are built here rather than in the test build: ctest never runs them, and at -O3
# without the sanitizers they cost a fraction of the time.
# Unity builds, as the test build's (./test.sh).
cmake -S . -B build/release-check -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_UNITY_BUILD=ON -DFRETSCRIPT_TESTS=OFF \
      -DFRETSCRIPT_BENCH=ON -DFRETSCRIPT_WERROR=ON -DFRETSCRIPT_PROGRAM_DIR="$PWD/build/release-check/program" >/dev/null
cmake --build build/release-check

CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
      -DFRETSCRIPT_TESTS=OFF -DFRETSCRIPT_FUZZ=ON >/dev/null
cmake --build build/fuzz

export QT_QPA_PLATFORM=offscreen
# The same commit must give the same result every time, so nothing here is left to the clock or to
# chance: each target replays its seeds one by one, then tries a fixed number of inputs grown from a
# fixed seed, about five seconds' worth on one core. Longer, random runs are scripts/fuzz.sh's.
inputs_of() {
    case "$1" in
        SettingsStart) echo 12 ;;
        Settings) echo 40 ;;
        Chooser) echo 120 ;;
        MidiImport | Scales | MusicFont) echo 500 ;;
        LanguagePatch | MidiImportList) echo 800 ;;
        MidiInput | UndoAfterOpen) echo 1000 ;;
        *) echo 2000 ;;
    esac
}
# A failing input stays here, to be replayed by giving the target its path.
failures="build/fuzz/failures"
rm -rf "$failures"
mkdir -p "$failures"
# Names the input that failed and writes it into the log, which outlives a CI machine.
report_failure() {
    target="$1" log="$2" input="$3"
    tail -n 40 "$log"
    echo "fuzz_$target failed on $input ($(wc -c <"$input") bytes); replay it with:"
    echo "    build/fuzz/fuzz/fuzz_$target $input"
    echo "The input in base64:"
    base64 "$input"
    exit 1
}
for seeds in fuzz/seeds/*/; do
    target="$(basename "$seeds")"
    fuzzer="build/fuzz/fuzz/fuzz_$target"
    inputs="$(inputs_of "$target")"
    echo "fuzz_$target: the seeds in $seeds, then $inputs inputs from seed 1"
    # The replay names each seed before it runs it, so a seed that fails is the last one named.
    log="$failures/$target-seeds.log"
    "$fuzzer" "$seeds"* >"$log" 2>&1 ||
        report_failure "$target" "$log" "$(sed -n 's/^Running: //p' "$log" | tail -n 1)"
    # The fuzzer writes an input that fails into the failures folder, its name beginning with the
    # kind of failure (crash, leak, timeout, oom).
    log="$failures/$target-fuzz.log"
    corpus="$(mktemp -d)"
    cp "$seeds"* "$corpus/"
    if ! "$fuzzer" -artifact_prefix="$failures/$target-" -seed=1 -runs="$inputs" -reload=0 \
        -print_final_stats=0 "$corpus" >"$log" 2>&1; then
        rm -rf "$corpus"
        for input in "$failures/$target"-*; do
            case "$input" in *.log) ;; *) report_failure "$target" "$log" "$input" ;; esac
        done
        tail -n 40 "$log"
        echo "fuzz_$target failed before it tried an input"
        exit 1
    fi
    rm -rf "$corpus" "$failures/$target"-*.log
done
