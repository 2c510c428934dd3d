# Sourced by the tests that start the program with a photograph on the
# virtual display: the photograph, the tools they need, a scratch folder that
# goes at the end with the program still running, and the wait for the
# program's window titled with the photograph.

# Sets `photo`; where the background photographs are missing, says so and
# exits with the status given, the one the test's SKIP_RETURN_CODE names (or
# 0, a pass).
need_photo() {
  local root=${LARKFEN_BACKGROUNDS:-/usr/share/backgrounds}
  photo=$root/mate/nature/Wood.jpg
  if [ ! -f "$photo" ]; then
    echo "SKIP: no photograph of the mate-backgrounds package under $root"
    exit "$1"
  fi
}

need_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is missing (scripts/setup.sh installs it)" >&2
      exit 1
    fi
  done
}

fail() {
  echo "$*" >&2
  exit 1
}

# Sets `work`, a scratch folder, and `home` inside it; at the exit the
# program (`pid`) is ended and the folder removed.
make_work() {
  work=$(mktemp -d)
  home=$work/home
  pid=
  trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
}

# start_on_photo WHAT COMMAND...: runs COMMAND with the photograph as its last
# argument and the user's folders in `home`, and waits up to 30 seconds for
# its window titled with the photograph; sets `pid` and `window`. WHAT names
# the program in the failures.
start_on_photo() {
  local what=$1
  shift
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    "$@" "$photo" &
  pid=$!
  window=
  for _ in $(seq 1 60); do
    window=$(xdotool search --name 'Larkfen v\..* - Wood\.jpg' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "$what ended before its window showed"
    sleep 0.5
  done
  [ -n "$window" ] || { xwininfo -root -tree >&2; fail "no window titled with Wood.jpg within 30 seconds"; }
  echo "window found"
}
