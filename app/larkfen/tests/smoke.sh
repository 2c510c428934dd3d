#!/usr/bin/env bash
# Starts the program with a photograph and looks for its window, titled with
# the document, on the display within 20 seconds.
set -u
program=$1
. "$(dirname "$0")/common.sh"
need_photo 0
need_tools xwininfo
home=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
  "$program" "$photo" &
pid=$!
for _ in $(seq 1 40); do
  if xwininfo -root -tree 2>/dev/null | grep -q 'Larkfen v\..* - Wood\.jpg (RGB/8, '; then
    echo "window found"
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "the program ended before its window showed" >&2
    exit 1
  fi
  sleep 0.5
done
echo "no window titled with Wood.jpg within 20 seconds" >&2
xwininfo -root -tree >&2
exit 1
