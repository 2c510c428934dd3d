#!/bin/sh
# Runs a command inside a private session bus with an unlocked keyring, so
# that the token store's keychain path meets a real secret service.
exec dbus-run-session -- sh -c '
  export HOME="$(mktemp -d)"
  printf "larkfen-test" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  LARKFEN_KEYCHAIN_TEST=1 "$@"
  status=$?
  rm -rf "$HOME"
  exit $status
' sh "$@"
