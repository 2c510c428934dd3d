#!/usr/bin/env bash
# Sets up the machine, builds Larkfen and starts the application; an argument
# naming a file opens it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=${LARKFEN_BUILD:-build/release}
scripts/release-build.sh "$build"

app="$build/app/larkfen/larkfen"
exec "$app" "$@"
