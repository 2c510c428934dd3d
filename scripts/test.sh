#!/usr/bin/env bash
# Sets up the machine, builds Larkfen with AddressSanitizer and
# UndefinedBehaviorSanitizer, and the release build that the package test
# makes the Debian package from, and runs every test; then builds what the
# tests labelled "threads" need with ThreadSanitizer and runs those again there;
# then runs the tests that show windows once more in an optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

# Paths inside the project are hashed relative to its root, so a clone in
# another folder reuses the compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The sanitizer builds' objects carry full debug information: the default
# 5 GB cache would evict one build while the other is compiled.
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}

build=${LARKFEN_TEST_BUILD:-build/asan}
tsan_build=${LARKFEN_TSAN_BUILD:-build/tsan}
optimised_build=${LARKFEN_OPTIMISED_BUILD:-build/optimised}
fuzz_build=${LARKFEN_FUZZ_BUILD:-build/fuzz}
release_build=${LARKFEN_BUILD:-build/release}
jobs=$(nproc)
# The sanitizer build's tests add the option that keeps the leak checker's
# tracer from crashing at a program's exit (cmake/Larkfen.cmake); the
# build's own test discovery runs the programs too, so it gets it here.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Every build of the test command fails on a warning in the project's own
# code (LARKFEN_WERROR): what g++ only warns about, clang may reject.
started=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKFEN_SANITIZE=ON -DLARKFEN_WERROR=ON \
    -DLARKFEN_RELEASE_BUILD="$(realpath -m "$release_build")"
cmake --build "$build" -j "$jobs"
built=$(date +%s)
# The Debian package is made from the release build (scripts/package.sh),
# never from an instrumented one, whose program needs the shared objects of
# its build folder: the package test (label "package") packages this one. It
# is the build scripts/run.sh makes, in the same folder, and compiles no tests
# or benchmarks; a user's next run.sh, which turns LARKFEN_WERROR off again,
# takes its objects from the compiler cache.
scripts/release-build.sh "$release_build" -DLARKFEN_WERROR=ON
release_built=$(date +%s)

status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$build/ctest-output.log" || status=${PIPESTATUS[0]}
finished=$(date +%s)

# The race detector sees only what it instruments: the test executables that
# start threads and the libraries under them, without benchmarks. Its
# suppressions for third-party code come with the tests' environment.
tsan_status=0
cmake -S . -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKFEN_TSAN=ON \
    -DLARKFEN_BUILD_BENCHMARKS=OFF -DLARKFEN_WERROR=ON
cmake --build "$tsan_build" -j "$jobs" --target larkfen_threads_tests
tsan_built=$(date +%s)
ctest --test-dir "$tsan_build" --output-on-failure -j "$jobs" -L threads "$@" || tsan_status=$?
tsan_finished=$(date +%s)

# The sanitizers slow every step several times over, which hides a test
# that only passes while the program under it is slow (a dialog that closes
# before the test looks, a batch that ends before its window is seen). The
# tests that show windows, and so wait on events, run once more in a build
# of the type scripts/run.sh makes. Keep the labels in step with
# scripts/stress.sh.
window_labels='^(pixels|DataView|app|gui|filedialog|retouch|publish|style|document|formats)$'
optimised_status=0
cmake -S . -B "$optimised_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKFEN_SHARED=ON \
    -DLARKFEN_BUILD_BENCHMARKS=OFF -DLARKFEN_WERROR=ON
cmake --build "$optimised_build" -j "$jobs"
optimised_built=$(date +%s)
ctest --test-dir "$optimised_build" --output-on-failure -j "$jobs" -L "$window_labels" "$@" || optimised_status=$?
optimised_finished=$(date +%s)

# The fuzzing build (scripts/fuzz.sh) is compiled by clang, which rejects
# some code that g++ accepts: it is built here, not run, so that the fuzz
# targets keep compiling.
fuzz_status=0
CC=clang-14 CXX=clang++-14 cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLARKFEN_FUZZ=ON -DLARKFEN_WERROR=ON > /dev/null || fuzz_status=$?
if [ "$fuzz_status" -eq 0 ]; then
    cmake --build "$fuzz_build" -j "$jobs" --target larkfen_fuzzers || fuzz_status=$?
fi
fuzz_built=$(date +%s)

# The failures' own lines last, where a shortened log still shows them: each
# failed test runs once more alone, which also tells a fault from a test that
# only failed under the full run's load.
failure_lines() {
    [ -s "$1/Testing/Temporary/LastTestsFailed.log" ] || return 0
    echo "Failed in $1, run again alone:"
    ctest --test-dir "$1" --rerun-failed --output-on-failure -j1 2>&1 |
        grep -E -A4 'Failure|FAILED|Failed|Timeout|Exception|WARNING: ThreadSanitizer|ERROR: AddressSanitizer|runtime error|SUMMARY|tests passed' |
        head -n 80 || true
}
if [ "$status" -ne 0 ]; then failure_lines "$build"; fi
if [ "$tsan_status" -ne 0 ]; then failure_lines "$tsan_build"; fi
if [ "$optimised_status" -ne 0 ]; then failure_lines "$optimised_build"; fi

echo "Build: $((built - started)) s, tests: $((finished - release_built)) s"
echo "Release build: $((release_built - built)) s"
echo "ThreadSanitizer build: $((tsan_built - finished)) s, threads tests: $((tsan_finished - tsan_built)) s"
echo "Optimised build: $((optimised_built - tsan_finished)) s, window tests: $((optimised_finished - optimised_built)) s"
echo "Fuzzing build: $((fuzz_built - optimised_finished)) s"
if [ "$fuzz_status" -ne 0 ]; then echo "The fuzzing build failed (above)."; fi
if [ "$status" -eq 0 ]; then
    status=$tsan_status
fi
if [ "$status" -eq 0 ]; then
    status=$optimised_status
fi
if [ "$status" -eq 0 ]; then
    status=$fuzz_status
fi
exit $status
