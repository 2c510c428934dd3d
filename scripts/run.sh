#!/usr/bin/env bash
# Sets up the machine, builds Larkfen and starts the application; an argument
# naming a file opens it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

build=${LARKFEN_BUILD:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKFEN_BUILD_TESTS=OFF -DLARKFEN_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$(nproc)"

app="$build/app/larkfen/larkfen"
exec "$app" "$@"
