#!/usr/bin/env bash
# Runs the tests that start a window again and again on a machine kept busy
# on purpose, to find the tests that pass alone and fail by chance under
# load: a spinning loop on every core, twice as many tests at once as there
# are cores, for the given number of rounds. At the end it names every test
# that failed in any round, with the round, and fails when there was one.
#
#   scripts/stress.sh [ROUNDS [BUILD]] [--repeat N REGEX] [-- CTEST_ARGS...]
#
# ROUNDS defaults to 3; BUILD is the test command's build folder (by default
# build/asan, or LARKFEN_TEST_BUILD), built already by scripts/test.sh. Any
# arguments after -- go to every ctest run, for example -- -R ImageWindow.
# --repeat N REGEX runs, in each round, only the tests whose names match
# REGEX (of any label), each up to N times in a row until it fails: for a
# race that shows once in dozens of runs, which a few rounds of the whole
# labels would miss.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=3
build=${LARKFEN_TEST_BUILD:-build/asan}
repeat=
chosen=
whole_number() {
    case $2 in
        '' | *[!0-9]* | 0)
            echo "stress.sh: $1 must be a whole number above 0, not '$2'" >&2
            exit 2
            ;;
    esac
}
if [ $# -gt 0 ] && [ "$1" != "--" ] && [ "$1" != "--repeat" ]; then rounds=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" != "--" ] && [ "$1" != "--repeat" ]; then build=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" = "--repeat" ]; then
    if [ $# -lt 3 ]; then
        echo "stress.sh: --repeat takes a count and a regular expression of test names" >&2
        exit 2
    fi
    repeat=$2
    chosen=$3
    shift 3
    whole_number "the count of --repeat" "$repeat"
fi
if [ $# -gt 0 ] && [ "$1" = "--" ]; then shift; fi
if [ $# -gt 0 ] && [ "$1" = "--repeat" ]; then
    echo "stress.sh: --repeat goes before --" >&2
    exit 2
fi
whole_number "the number of rounds" "$rounds"
if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "stress.sh: $build holds no built tests; run scripts/test.sh first" >&2
    exit 2
fi

# The labels whose tests show windows, offscreen or on the virtual X server
# (pixels: the pointer-move kit's own tests; formats: the option panels).
# Keep in step with the labels of scripts/test.sh's optimised run.
labels='^(pixels|DataView|app|gui|filedialog|retouch|publish|style|document|formats)$'
selection=(-L "$labels")
if [ -n "$chosen" ]; then
    selection=(-R "$chosen" --repeat "until-fail:$repeat")
    if [ -z "$(ctest --test-dir "$build" -N -R "$chosen" | grep -E '^ *Test +#')" ]; then
        echo "stress.sh: no test of $build matches '$chosen'" >&2
        exit 2
    fi
fi
cores=$(nproc)
parallel=$((2 * cores))
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The spinners run at the tests' own priority: at the lowest one the
# scheduler leaves them almost no time beside the tests, and the races that
# a busy machine shows stay hidden. They end with the script, however it ends.
spinners=()
stop_spinners() {
    if [ ${#spinners[@]} -gt 0 ]; then
        kill "${spinners[@]}" 2>/dev/null || true
        wait "${spinners[@]}" 2>/dev/null || true
        spinners=()
    fi
}
trap stop_spinners EXIT
trap 'stop_spinners; exit 130' INT
trap 'stop_spinners; exit 143' TERM
for _ in $(seq "$cores"); do
    sh -c 'while :; do :; done' &
    spinners+=($!)
done

# The tests that a round's log lists as failed, one name a line. The log,
# not CTest's record of the last run, since another run in the same build
# folder would overwrite that.
failed_tests() {
    awk '/^The following tests FAILED:/ { listed = 1; next }
         listed && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \([^)]*\)$/, ""); print }' "$1"
}

# A folder of its own for each run, so that two runs in one build folder
# keep their logs apart.
logs=$build/stress/$(date +%Y%m%d-%H%M%S)-$$
mkdir -p "$logs"
failures=()
for round in $(seq "$rounds"); do
    log=$logs/round-$round.log
    if [ -n "$chosen" ]; then
        echo "Round $round of $rounds: the tests matching '$chosen', each up to $repeat times until it fails, beside $cores spinning loops"
    else
        echo "Round $round of $rounds: $parallel tests at once beside $cores spinning loops"
    fi
    started=$(date +%s)
    ctest --test-dir "$build" "${selection[@]}" -j "$parallel" --output-on-failure "$@" >"$log" 2>&1 || true
    failed=$(failed_tests "$log")
    echo "Round $round: $(grep -c . <<<"$failed" || true) failed, $(($(date +%s) - started)) s"
    [ -n "$failed" ] || continue
    while IFS= read -r name; do
        failures+=("round $round: $name")
    done <<<"$failed"
done
stop_spinners

if [ ${#failures[@]} -eq 0 ]; then
    echo "No test failed in $rounds rounds (the output is in $logs)."
    exit 0
fi
echo "Failed under load (each round's output is in $logs):"
printf '  %s\n' "${failures[@]}"
exit 1
