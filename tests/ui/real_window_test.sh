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

xprop -id "$welcome" _NET_WM_STATE | grep -q MAXIMIZED_HORZ || fail "welcome window not maximised"
xprop -id "$about" _NET_WM_STATE | grep -q SKIP_TASKBAR || fail "about window has a task-bar entry"
xprop -id "$welcome" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "main window has no task-bar entry"
xprop -root _NET_ACTIVE_WINDOW | grep -qi "$(printf '0x%x' "$welcome")" || fail "welcome window not active"

# A spot of the welcome window with no control on it, right of the about window.
sleep 0.5
import -window root "$work/screen.png"
pixel=$(convert "$work/screen.png" -format '%[pixel:p{600,300}]' info:)
[ "$pixel" = "srgb(192,220,192)" ] || fail "background is $pixel"

# Registration: surname, first name, Go to test; the test window opens.
xdotool mousemove --window "$welcome" 100 630 click 1
xdotool type --delay 20 Petrov
xdotool mousemove --window "$welcome" 300 630 click 1
xdotool type --delay 20 Ivan
xdotool mousemove --window "$welcome" 816 632 click 1
wait_for test -s "$work/run/Промежуток.txt" || fail "no record written"
[ "$(od -An -c "$work/run/Промежуток.txt" | tr -d ' \n')" = 'PetrovIvan\r\n' ] ||
  fail "record is $(od -An -c "$work/run/Промежуток.txt")"
test_window() { wmctrl -l | grep -q "Тест по информатике\.$"; }
wait_for test_window || fail "test window not shown"

wmctrl -i -c "$welcome"
quiz_should_end_with_0
echo "PASS"
