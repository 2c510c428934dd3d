#!/usr/bin/env bash
# Configures and builds the release build, the one scripts/run.sh starts and
# scripts/package.sh packages: optimised with debug information, without
# tests or benchmarks, the project's libraries linked statically. A warning
# does not stop it (LARKFEN_WERROR) unless an option given asks for that, as
# the test command's does.
# Usage: scripts/release-build.sh BUILD [CMAKE_OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARKFEN_BUILD_TESTS=OFF \
    -DLARKFEN_BUILD_BENCHMARKS=OFF -DLARKFEN_WERROR=OFF "$@"
cmake --build "$build" -j "$(nproc)"
