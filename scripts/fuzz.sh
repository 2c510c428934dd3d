#!/usr/bin/env bash
# Builds the fuzzing configuration (clang, libFuzzer, every library
# instrumented with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# fuzz targets from their corpora, several at once.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (300 unless given); every target of the build's
# fuzz-targets.txt unless some are named. FUZZ_JOBS targets run at a time
# (the number of cores unless set), FUZZ_BUILD is the build folder
# (build/fuzz). New inputs go to FUZZ_BUILD/inputs/TARGET, never to the corpus
# in the repository; a finding (crash, leak, input over 10 s, more than 2 GB)
# stops its target and is written to FUZZ_BUILD/findings/TARGET/, and the
# run's log to FUZZ_BUILD/logs/TARGET.log. The summary counts a target that
# never got past running its seeds as failed, like one with a finding. A
# minimised finding (TARGET -minimize_crash=1 -runs=10000 FILE) goes into the
# target's corpus, the first folder of its line in fuzz-targets.txt, with the
# fix, so that the replay test of the ordinary build keeps it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=300
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
    seconds=$1
    shift
fi
jobs=${FUZZ_JOBS:-$(nproc)}
build=${FUZZ_BUILD:-build/fuzz}

scripts/setup.sh

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKFEN_FUZZ=ON
else
    cmake "$build" > /dev/null
fi
if [ $# -gt 0 ]; then
    cmake --build "$build" -j "$jobs" --target "$@"
else
    cmake --build "$build" -j "$jobs" --target larkfen_fuzzers
fi

manifest=$build/fuzz-targets.txt
if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(cut -f1 "$manifest")
fi
for target in "${targets[@]}"; do
    if ! grep -q "^$target"$'\t' "$manifest"; then
        echo "No fuzz target $target in $manifest" >&2
        exit 2
    fi
done

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/logs"

run_one() {
    local target=$1
    local inputs=$build/inputs/$target findings=$build/findings/$target
    mkdir -p "$inputs" "$findings"
    local line folders=()
    line=$(grep "^$target"$'\t' "$manifest")
    IFS=$'\t' read -r -a folders <<< "${line#*$'\t'}"
    # The inputs folder comes first: libFuzzer writes new inputs to the first
    # folder and only reads the others, each with the folders inside it (the
    # manifest names no folder inside another). Public suites that are not on
    # this machine are left out.
    local seeds=()
    for folder in "${folders[@]}"; do
        if [ -d "$folder" ]; then seeds+=("$folder"); fi
    done
    # libFuzzer's own choice of the largest input stops at 1 MB and cuts the
    # seeds above it short; the largest seed is taken whole (a PSD of the
    # public suite has 2.3 MB), and no target gets less than libFuzzer's 4 KB.
    local largest max_len
    largest=$(find "$inputs" "${seeds[@]}" -type f -printf '%s\n' | sort -n | tail -1)
    max_len=$((${largest:-0} > 4096 ? largest : 4096))
    "$build/fuzzers/$target" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$inputs" "${seeds[@]}" \
        > "$build/logs/$target.log" 2>&1 || true
}

echo "Fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
    # Earlier findings of a target would be counted again.
    rm -rf "$build/findings/$target"
    run_one "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait

status=0
printf '%-44s %12s %9s  %s\n' target executions coverage findings
for target in "${targets[@]}"; do
    log=$build/logs/$target.log
    executions=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
    # libFuzzer runs every seed once before it mutates any ("#N INITED" after
    # the N-th execution).
    seeded=$(grep -o '^#[0-9]*[[:space:]]*INITED' "$log" | tail -1 | grep -o '[0-9]*' || true)
    found=$(find "$build/findings/$target" -type f -printf '%f\n' | sort | tr '\n' ' ')
    # A run that ended without a finding and without reaching its time (a
    # harness that aborted, a sanitizer that stopped it) is a finding too, and
    # so is one that spent its time on its seeds and never mutated: it tested
    # nothing the replay does not.
    if [ -z "$found" ] && ! grep -q 'Done [0-9]* runs in' "$log"; then
        found="(stopped, see $log)"
    elif [ -z "$found" ] && { [ -z "$seeded" ] || [ "${executions:-0}" -le "$seeded" ]; }; then
        found="(never got past its seeds, see $log)"
    fi
    if [ -n "$found" ]; then status=1; fi
    printf '%-44s %12s %9s  %s\n' "$target" "${executions:-?}" "${coverage:-?}" "${found:-none}"
done
exit $status
