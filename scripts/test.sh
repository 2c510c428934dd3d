#!/usr/bin/env bash
# Sets up the machine, builds Larkfen with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

# Paths inside the project are hashed relative to its root, so a clone in
# another folder reuses the compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

build=${LARKFEN_TEST_BUILD:-build/asan}
jobs=$(nproc)
started=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKFEN_SANITIZE=ON
cmake --build "$build" -j "$jobs"
built=$(date +%s)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" || status=$?
finished=$(date +%s)
echo "Build: $((built - started)) s, tests: $((finished - built)) s"
exit $status
