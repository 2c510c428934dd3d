#!/usr/bin/env bash
# The compile launcher against stand-in compilers that print what g++ and
# clang print: a warning fails the compile whether or not the diagnostics
# are coloured, a clean compile and a note pass, and a failed compile keeps
# its own status.
# Usage: FailOnWarningTest.sh path/to/fail-on-warning.sh
set -u
launcher=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Prints its first argument to the error stream (with escapes) and exits
# with its second.
cat >"$work/compiler" <<'STUB'
#!/bin/sh
printf "$1" >&2
exit "$2"
STUB
chmod +x "$work/compiler"

expect() {
    want=$1 name=$2 text=$3 code=$4
    "$launcher" "$work/compiler" "$text" "$code" 2>/dev/null
    got=$?
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: $name: status $got, expected $want"
        failures=$((failures + 1))
    fi
}

plain='a.cpp:3:9: warning: unused variable '"'"'x'"'"' [-Wunused-variable]\n'
gcc_colour='\033[01m\033[Ka.cpp:3:9:\033[m\033[K \033[01;35m\033[Kwarning: \033[m\033[Kunused variable [\033[01;35m\033[K-Wunused-variable\033[m\033[K]\n'
clang_colour='\033[1ma.cpp:3:9: \033[0m\033[0;1;35mwarning: \033[0m\033[1munused variable\033[0m\n'
note='a.cpp:3:9: note: declared here\n'
error='a.cpp:3:9: error: expected '"'"';'"'"'\n'

expect 1 "plain warning" "$plain" 0
expect 1 "g++ coloured warning" "$gcc_colour" 0
expect 1 "clang coloured warning" "$clang_colour" 0
expect 0 "clean compile" "" 0
expect 0 "note only" "$note" 0
expect 1 "error keeps its status" "$error" 1

# What the compiler printed reaches the user unchanged, colours and all.
"$launcher" "$work/compiler" "$gcc_colour" 0 2>"$work/shown"
printf "$gcc_colour" >"$work/expected"
if ! grep -qF "$(cat "$work/expected")" "$work/shown"; then
    echo "FAIL: the coloured warning was not shown as the compiler printed it"
    failures=$((failures + 1))
fi

# The same with the build's own compiler, coloured as a terminal build is.
cxx=${CXX:-c++}
if command -v "$cxx" >/dev/null; then
    printf 'int f() { int unused = 1; return 0; }\n' >"$work/a.cpp"
    for colour in never always; do
        if "$launcher" "$cxx" -Wall -fdiagnostics-color=$colour -c "$work/a.cpp" -o "$work/a.o" 2>/dev/null; then
            echo "FAIL: $cxx with -fdiagnostics-color=$colour: the warning passed"
            failures=$((failures + 1))
        fi
    done
fi

if [ "$failures" -ne 0 ]; then exit 1; fi
echo "The launcher fails every warning and passes clean compiles."
