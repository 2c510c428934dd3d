#!/usr/bin/env bash
# Installs the build into a prefix of its own, validates the desktop entry
# and the AppStream metadata, starts the installed program through the
# entry's Exec line with a photograph, as a file manager would, finds its
# window titled with the file, presses F1 and checks that the help page it
# hands to the desktop's browser lies inside the prefix, and that without a
# browser the page shows in the program's own window.
set -u
build=$1
id=$2
. "$(dirname "$0")/common.sh"
need_photo 0
need_tools desktop-file-validate appstreamcli xwininfo xdotool
make_work
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "install failed"; }

entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for f in "$prefix/bin/larkfen" "$prefix/share/larkfen/help/index.html" "$entry" "$metainfo" \
         "$prefix/share/mime/packages/$id.xml" "$prefix/share/icons/hicolor/48x48/apps/$id.png" \
         "$prefix/share/icons/hicolor/256x256/apps/$id.png"; do
  [ -e "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$metainfo" || fail "the AppStream metadata does not validate"
for type in image/jpeg image/tiff image/png image/bmp image/x-adobe-dng image/x-canon-cr2; do
  grep -q "^MimeType=.*$type;" "$entry" || fail "the entry does not offer $type"
done
# A type the entry offers is known to the desktop only when the shared MIME
# database or the program's own package declares it: a new format's type
# that is in neither would be offered and never matched.
shared_types=/usr/share/mime/packages/freedesktop.org.xml
[ -f "$shared_types" ] || fail "the shared MIME database is missing (scripts/setup.sh installs it)"
for type in $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' '); do
  grep -qF "type=\"$type\"" "$shared_types" "$prefix/share/mime/packages/$id.xml" ||
    fail "$type is offered, but neither the shared MIME database nor the program's package declares it"
done

exec_line=$(sed -n 's/^Exec=//p' "$entry")
program=${exec_line% %F}
[ "$program" = "$prefix/bin/larkfen" ] || fail "Exec names $program, not the installed program"
[ "$exec_line" = "$program %F" ] || fail "Exec does not pass the files: $exec_line"

# The desktop's launcher, which records the address it is asked to open and,
# as xdg-open does where there is no browser, fails when none is set; a
# browser that BROWSER can name; and xdg-mime knowing no default for web
# pages.
mkdir -p "$work/bin" "$home"
cat >"$work/bin/xdg-open" <<EOT
#!/bin/sh
echo "\$1" >>"$work/opened"
[ -n "\${BROWSER:-}" ] && exit 0
echo "xdg-open: no method available for opening '\$1'" >&2
exit 3
EOT
printf '#!/bin/sh\nexit 0\n' >"$work/bin/webview"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/xdg-mime"
chmod +x "$work/bin/xdg-open" "$work/bin/webview" "$work/bin/xdg-mime"

# Starts the installed program on the photograph, with the options of env
# given as arguments and nothing but the fakes on the PATH, so that the
# machine's own browsers play no part; waits for its window.
start() {
  start_on_photo "the installed program" env "$@" PATH="$work/bin" "$program"
}
stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}
# Presses F1 in the window until `$1` succeeds.
press_f1_until() {
  for _ in $(seq 1 20); do
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers F1
    sleep 0.5
    eval "$1" && return 0
  done
  return 1
}

# With a browser the page inside the prefix goes to the desktop.
start BROWSER="$work/bin/webview"
press_f1_until '[ -s "$work/opened" ]' || fail "F1 opened no page"
page=$(head -n 1 "$work/opened")
case "$page" in
  "file://$prefix/share/larkfen/help/index.html") echo "F1 opened $page" ;;
  *) fail "F1 opened $page, not the page inside the prefix" ;;
esac
stop

# Without one the program shows the page in a window of its own.
rm -f "$work/opened"
start -u BROWSER
press_f1_until 'xdotool search --name "^Help\$" >/dev/null 2>&1' ||
  { xwininfo -root -tree >&2; fail "F1 without a browser showed no help window"; }
[ -s "$work/opened" ] && fail "F1 without a browser handed $(head -n 1 "$work/opened") to the launcher"
echo "F1 without a browser showed the help window"
exit 0
