#!/bin/sh
# The quiz itself on a real X server (Xvfb, 1024 x 768, 96 dpi) under the
# openbox window manager, checked from outside: its two windows at start, the
# task bar kept to the main window, the background colour on the screen, a
# registration typed and clicked, and the exit code after the main window is
# closed.
# Usage: real_window_test.sh QUIZ_PROGRAM
set -eu
program=$(realpath "$1")
. "$(dirname "$0")/x_session.sh"
start_x_session

mkdir "$work/run"
printf '\r\n\322\345\361\362\r\n' >"$work/run/Имя.txt"  # "Тест" in Windows-1251
cd "$work/run"
start_quiz "$program"

two_windows() { [ "$(wmctrl -l | grep -c " Об авторе$\|Тест по информатике$")" -eq 2 ]; }
wait_for two_windows || { wmctrl -l; cat "$work/quiz.log"; fail "expected two windows"; }
welcome=$(wmctrl -l | grep "Тест по информатике$" | awk '{print $1}')
about=$(wmctrl -l | grep " Об авторе$" | awk '{print $1}')

maximised() { xprop -id "$1" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; }
wait_for maximised "$welcome" || fail "welcome window not maximised"
xprop -id "$about" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "about window has a task-bar entry"
xprop -id "$welcome" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "main window has no task-bar entry"
# The program itself makes the welcome window active at start.
wait_until_active "$welcome" || fail "welcome window not active"

# A spot of the welcome window with no control on it, right of the about window.
background() { [ "$(pixel root 600 300)" = "srgb(192,220,192)" ]; }
wait_for background || fail "background is $(pixel root 600 300)"

# Registration: surname, first name, Go to test; the test window opens.
register_pupil "$welcome" Petrov Ivan
wait_for test -s "$work/run/Промежуток.txt" || fail "no record written"
[ "$(od -An -c "$work/run/Промежуток.txt" | tr -d ' \n')" = 'PetrovIvan\r\n' ] ||
  fail "record is $(od -An -c "$work/run/Промежуток.txt")"
test_window() { wmctrl -l | grep -q "Тест по информатике\.$"; }
wait_for test_window || fail "test window not shown"

wmctrl -i -c "$welcome"
quiz_should_end_with_0
echo "PASS"
