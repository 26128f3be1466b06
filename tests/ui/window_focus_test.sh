#!/bin/sh
# Where the keyboard goes on a real X server under openbox, as a pupil meets
# it: closing a window gives the keyboard to the program's topmost other
# window; minimising the program and restoring it brings back the windows in
# their stacking order with the same window active; a window minimised on its
# own comes back with the program's entry; Tab stops only on controls.
# Usage: window_focus_test.sh QUIZ_PROGRAM
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
data="$here/../../data"
. "$here/x_session.sh"
start_x_session

# The program's windows on the screen, bottom to top, as the window manager stacks them.
stacking() {
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g'); do
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' && printf '%d ' "$id"
  done
}
hidden() { ! mapped "$1"; }

mkdir "$work/run"
cp "$data/Имя.txt" "$data/Chapter1.txt" "$work/run/"
cd "$work/run"
start_quiz_at_welcome "$program"
wait_for window_titled "Об авторе" || fail "no about window"
about=$(window_titled "Об авторе")
wait_for active "$welcome" || fail "welcome window not active at start"

# The about window: brought up by its button, closed by Alt+F4; the welcome
# window then has the keyboard again, and typing reaches its surname box.
click "$welcome" 832 36
wait_for active "$about" || fail "About did not activate the about window"
xdotool key alt+F4
wait_for hidden "$about" || fail "Alt+F4 did not hide the about window"
wait_for active "$welcome" || fail "welcome window not active after the about window closed"

# Tab from the class box lands on the surname box: a letter typed after it
# goes into the record's surname.
click "$welcome" 500 630
xdotool key Tab
xdotool type --delay 30 Petrov
click "$welcome" 816 632
wait_for test -s "$work/run/Промежуток.txt" || fail "no record written"
[ "$(od -An -c "$work/run/Промежуток.txt" | tr -d ' \n')" = 'Petrov\r\n' ] ||
  fail "Tab from the class box lost the typing: $(od -An -c "$work/run/Промежуток.txt")"
wait_for window_titled "Тест по информатике." || fail "test window not shown"
test_window=$(window_titled "Тест по информатике.")
wait_for active "$test_window" || fail "test window not active"

# A whole test; the result window comes up on top.
click "$test_window" "$start_x" "$start_y"
answer "$test_window" г а б а в
wait_for window_titled "Тест по информатике" "$welcome" || fail "result window not shown"
result=$(window_titled "Тест по информатике" "$welcome")
wait_for active "$result" || fail "result window not active"

# Minimising the main window takes the program down; restoring it brings the
# windows back in the same stacking order, the result window active.
before=$(stacking)
xdotool windowminimize "$welcome"
wait_for hidden "$result" || fail "result window stayed after the program was minimised"
hidden "$test_window" || fail "test window stayed after the program was minimised"
wmctrl -i -a "$welcome"
wait_for mapped "$result" || fail "result window not back"
wait_for active "$result" || fail "result window not active after restoring"
[ "$(stacking)" = "$before" ] || fail "stacking was '$before', is '$(stacking)'"

# A window minimised on its own stays so, and comes back when the program's
# entry is restored.
xdotool windowminimize "$result"
wait_for hidden "$result" || fail "result window not minimised"
wait_for active "$welcome" || fail "welcome window not active after the result window was minimised"
settle "$welcome" || fail "the program took no key press"
hidden "$result" || fail "a window minimised on its own came straight back"
xdotool windowminimize "$welcome"
wait_for hidden "$test_window" || fail "test window stayed after the program was minimised"
wmctrl -i -a "$welcome"
wait_for mapped "$result" || fail "a window minimised alone was lost"

# Closing the result window gives the keyboard to the test window, which it
# covered; Alt+F4 there hides the test window and the program goes on.
wait_for active "$result" || fail "result window not active"
xdotool key alt+F4
wait_for hidden "$result" || fail "Alt+F4 did not hide the result window"
wait_for active "$test_window" || fail "test window not active after the result window closed"
xdotool key alt+F4
wait_for hidden "$test_window" || fail "Alt+F4 did not hide the test window"
running() { kill -0 "$quiz" 2>/dev/null; }
wait_for active "$welcome" || { running || fail "the program ended with the test window"; fail "welcome window not active at the end"; }
# Once the program takes a key pressed after the Alt+F4, it has handled that.
settle "$welcome" || { running || fail "the program ended with the test window"; fail "the program took no key press"; }
running || fail "the program ended with the test window"

wmctrl -i -c "$welcome"
quiz_should_end_with_0
echo "PASS"
