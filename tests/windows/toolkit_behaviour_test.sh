#!/bin/sh
# The toolkit's behaviour tests (tests/toolkit) on the Win32 backend, under
# Wine on a private X screen with openbox, where the program's windows run in
# the other Wine tests. The X screen's active window is logged for the tests'
# one strict check of activation, which so tells Wine's shortfall from the
# program's (see driver_windows.cpp). That check runs first and on its own,
# as the program's first window on a fresh screen: there openbox gives the
# new window the keyboard and Wine passes it on to the window the program
# activated; later in a run openbox may leave it with a window that is gone.
# Usage: toolkit_behaviour_test.sh TEST_EXE   (WINEPREFIX: a prefix made for
# the run, see make_prefix.sh)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
. "$here/wine_session.sh"
start_x_session

stdbuf -oL xprop -root -spy _NET_ACTIVE_WINDOW >"$work/active-window" 2>/dev/null &
pids="$pids $!"
wait_for test -s "$work/active-window" || fail "xprop does not follow the active window"
QUIZ_SCREEN_ACTIVE_WINDOW=$(winepath -w "$work/active-window")
export QUIZ_SCREEN_ACTIVE_WINDOW

strict=Toolkit.StartMakesTheMainWindowTheActiveOne
cd "$work"
for filter in "$strict" "-$strict"; do
  wine "$program" --gtest_filter="$filter" </dev/null && status=0 || status=$?
  if [ "$status" -ne 0 ]; then
    # What the X screen had active, in order, for a shortfall of Wine's.
    echo "the X screen's active window since the session began:"
    cat "$work/active-window"
    fail "the toolkit's behaviour tests failed under Wine (exit code $status)"
  fi
done
echo "PASS"
