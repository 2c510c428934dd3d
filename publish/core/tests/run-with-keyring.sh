#!/bin/sh
# Runs a command inside a private session bus with an unlocked keyring, so
# that the token store's keychain path meets a real secret service. The
# daemon takes its name on the bus some time after it has started; on a busy
# machine that can be after the command asks for it, which would then find no
# service and fall back to the file, so the command waits for the name first.
exec dbus-run-session -- sh -c '
  export HOME="$(mktemp -d)"
  printf "larkfen-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  tries=0
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
    tries=$((tries + 1))
    if [ "$tries" -ge 600 ]; then
      echo "the keyring daemon never took its name on the session bus" >&2
      rm -rf "$HOME"
      exit 1
    fi
    sleep 0.1
  done
  LARKFEN_KEYCHAIN_TEST=1 "$@"
  status=$?
  rm -rf "$HOME"
  exit $status
' sh "$@"
