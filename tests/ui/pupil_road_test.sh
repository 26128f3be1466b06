#!/bin/sh
# A pupil's whole road through the quiz on a real X server, driven only by
# real input events: a Cyrillic name typed into the welcome window, the
# buttons pressed at their places, a test answered г а в а в (four right,
# 80 per cent, grade 4), Result and Exit; then the record's bytes on disk and
# the exit code. On the way, the question bank is missing at the first Start:
# the error box comes up under the application title and its OK is pressed;
# a Start that failed offers no Next, even after a box is ticked; once the
# bank is back, Start begins the real test, and its result is the one
# recorded.
# A Windows program (Quiz.exe) runs under Wine; the caller gives the prefix,
# and the launcher and the probe of tests/windows.
# Usage: pupil_road_test.sh QUIZ_PROGRAM | QUIZ_EXE LAUNCHER_EXE PROBE_EXE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
data="$here/../../data"
case $program in
  *.exe)
    probe=$(realpath "$3")
    . "$here/../windows/wine_session.sh"
    ;;
  *) . "$here/x_session.sh" ;;
esac
start_x_session
# With a Russian group in the layout, xdotool can type Cyrillic letters.
setxkbmap -layout us,ru

mkdir "$work/run"
cp "$data/Имя.txt" "$work/run/"
cd "$work/run"
start_quiz_at_welcome "$program"

# Registration.
register_for_the_test Иванов Пётр
# Go to test made the test window the active one. Under Wine that is checked
# inside Windows, as Wine keeps the activation from the window manager
# (window_focus_test checks it on the Linux program's screen).
if [ -n "${probe:-}" ]; then
  test_window_foreground() { [ "$(probe foreground)" = "$(printf 'QuizForm\tТест по информатике.')" ]; }
  wait_for test_window_foreground ||
    fail "Go to test did not make the test window the program's active window, which is '$(probe foreground)'"
fi

# Start without the bank: the error box, under the application title.
start_hidden() { [ "$(pixel "$test_window" "$start_x" "$start_y")" = "srgb(192,220,192)" ]; }
# (Windows' program window, which holds the task-bar entry, has that title too.)
app_title=$(title_of "$program")
program_window=$(window_titled "$app_title" || true)
# The error box of the step just taken comes up active; OK (Return) closes
# it. Under Wine it is checked active inside Windows, where the message box
# activates itself; on the screen the window manager may leave the keyboard
# where it was, so the pupil clicks on the box beside its text first.
box_foreground() { [ "$(probe foreground)" = "$(printf '#32770\t%s' "$app_title")" ]; }
error_box_closed_by_ok() { # WHAT_FAILED
  wait_for window_titled "$app_title" $program_window || fail "no error box titled $app_title after $1"
  box=$(window_titled "$app_title" $program_window)
  if [ -n "${probe:-}" ]; then
    wait_for box_foreground || fail "error box not the program's active window after $1, which is '$(probe foreground)'"
    click_to_focus "$box" 4 4
  else
    wait_until_active "$box" || fail "error box not active after $1"
  fi
  xdotool key Return
  wait_for gone "$box" || fail "OK did not close the error box after $1"
}
click "$test_window" "$start_x" "$start_y"
wait_for window_titled "$app_title" $program_window || fail "no error box titled $app_title"
box=$(window_titled "$app_title" $program_window)
xprop -id "$box" WM_TRANSIENT_FOR | grep -q "window id" || fail "error box belongs to no window"
wait_for has_stop_icon "$box" || fail "error box has no stop icon"
error_box_closed_by_ok Start
! start_hidden || fail "Start button gone after the error"

# Still without the bank, a box ticked offers no Next: there is no test to
# answer, and none to finish.
next_hidden() { [ "$(pixel "$test_window" 524 612)" = "srgb(192,220,192)" ]; }
click "$test_window" 80 608
next_hidden || fail "Next offered after a failed Start"
click "$test_window" 80 608
record_should_be 'Иванов Пётр\r\n'

# The bank is back: Start shows question 1 and hides itself.
cp "$data/Chapter1.txt" "$work/run/"
click "$test_window" "$start_x" "$start_y"
wait_for start_hidden || fail "Start button still shown"
question_shown() { [ "$(count_colour "$test_window" 737x185+16+48 'srgb(0,0,0)')" -gt 50 ]; }
wait_for question_shown || fail "question 1 not shown"

answer "$test_window" г а в а в
record_should_be 'Иванов Пётр\r\n4\r\n80\r\n4\r\n'
wait_for window_titled "Тест по информатике" "$welcome" || fail "result window not shown"
result=$(window_titled "Тест по информатике" "$welcome")

# Result: the maroon values appear right of their captions.
values="500x110+392+248"
values_shown() { [ "$(count_colour "$result" "$values" 'srgb(128,0,0)')" -gt 100 ]; }
[ "$(count_colour "$result" "$values" 'srgb(128,0,0)')" -eq 0 ] || fail "values shown before Result"
press_result "$result"
wait_for values_shown || fail "Result showed no values"

# Exit ends the program with 0 and leaves the record.
press_exit "$result"
quiz_should_end_with_0
record_should_be 'Иванов Пётр\r\n4\r\n80\r\n4\r\n'
echo "PASS"
