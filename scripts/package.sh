#!/usr/bin/env bash
# Sets up the machine, builds the release build (as scripts/run.sh does) and
# makes the Debian package "larkfen" from it in the build's folder
# "packages"; the package's path is the last line printed. Install it with
# `sudo apt install PATH`.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=${LARKFEN_BUILD:-build/release}
scripts/release-build.sh "$build"

out=$(realpath "$build")/packages
# The folder holds only the package this run makes, so that its path is
# never an older build's.
rm -f "$out"/*.deb
cpack --config "$build/CPackConfig.cmake" -B "$out"
packages=("$out"/*.deb)
[ -f "${packages[0]}" ] || { echo "package.sh: cpack made no package in $out" >&2; exit 1; }
echo "${packages[0]}"
