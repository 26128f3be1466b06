#!/bin/sh
# The toolkit's behaviour tests (tests/toolkit) on the Win32 backend, under
# Wine on a private X screen with openbox, where the program's windows run in
# the other Wine tests. The X screen's active window is logged for the tests'
# one strict check of activation, which so tells Wine's shortfall from the
# program's (see driver_windows.cpp).
# Usage: toolkit_behaviour_test.sh TEST_EXE [GTEST_ARGS...]   (WINEPREFIX: a
# prefix made for the run, see make_prefix.sh)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
shift
. "$here/wine_session.sh"
start_x_session

stdbuf -oL xprop -root -spy _NET_ACTIVE_WINDOW >"$work/active-window" 2>/dev/null &
pids="$pids $!"
wait_for test -s "$work/active-window" || fail "xprop does not follow the active window"
QUIZ_SCREEN_ACTIVE_WINDOW=$(winepath -w "$work/active-window")
export QUIZ_SCREEN_ACTIVE_WINDOW

cd "$work"
wine "$program" "$@" </dev/null && status=0 || status=$?
[ "$status" -eq 0 ] || fail "the toolkit's behaviour tests failed under Wine (exit code $status)"
echo "PASS"
