#!/bin/sh
# Runs one compile (the rest of the command line: the compiler cache and the
# compiler) and fails it when the compiler warned, as -Werror would. It is a
# launcher rather than a flag so that the compile commands, and so the
# compiler cache's entries, stay those of every other build: a cache hit
# replays the compiler's warnings, and they fail it the same way. Headers
# from outside the project come in as system headers, whose warnings the
# compiler does not print. Coloured diagnostics (-fdiagnostics-color=always,
# CMAKE_COLOR_DIAGNOSTICS) put escape codes between the location and the
# word, so the search reads the log with them taken out; what the user sees
# keeps its colours.
log=$(mktemp) || exit 1
esc=$(printf '\033')
"$@" 2>"$log"
status=$?
cat "$log" >&2
if [ "$status" -eq 0 ] && sed "s/${esc}\[[0-9;]*[A-Za-z]//g" "$log" | grep -q ': warning: '; then
    echo "fail-on-warning: the warning above is an error in this build (LARKFEN_WERROR)" >&2
    status=1
fi
rm -f "$log"
exit "$status"
