#!/bin/sh
# A Next press that a file error stopped is finished by the next press, on a
# real X server, driven by real input events:
# - the bank is removed before the second Next press: the press fails with
#   the error box; once the bank is back, a box ticked blind and Next show
#   question 3, recording no letter, so the test still ends after three
#   more answers;
# - the record cannot be written at the fifth press: the error box, no
#   result window; once the record can be written, a box ticked and Next
#   write the pupil's result (4, 80, 4 for г а в а в) once and show the
#   result window.
# The record is made read-only for the Linux program (its host refuses that
# to root too). Wine run by root writes a read-only file, so for Quiz.exe a
# second program holds the record open, sharing it with nobody, as a
# spreadsheet with the record open does.
# Usage: press_again_test.sh QUIZ_PROGRAM
#        press_again_test.sh QUIZ_EXE LAUNCHER_EXE PROBE_EXE RECORD_HOLDER_EXE
# (a Windows program runs under Wine; the caller gives the prefix)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
holder=${4:+$(realpath "$4")}
data="$here/../../data"
. "$here/x_session.sh"
start_x_session
setxkbmap -layout us,ru

mkdir "$work/run"
cp "$data/Имя.txt" "$data/Chapter1.txt" "$work/run/"
cd "$work/run"
start_quiz_at_welcome "$program"
register_for_the_test Иванов Пётр
app_title=$(title_of "$program")
program_window=$(window_titled "$app_title" || true)

background="srgb(192,220,192)"
start_hidden() { [ "$(pixel "$test_window" "$start_x" "$start_y")" = "$background" ]; }
next_shown() { [ "$(pixel "$test_window" 524 612)" != "$background" ]; }
# Text in the question area: its dark pixels.
question_shown() {
  [ "$(import -window "$test_window" png:- | convert - -crop 737x185+16+48 +repage -colorspace Gray \
    -threshold 40% -negate -format '%[fx:round(mean*w*h)]' info:)" -gt 50 ]
}
result_window() { window_titled "Тест по информатике" "$welcome" "$test_window"; }
# The error box of the step just taken; OK (Return) closes it.
error_box_closed_by_ok() { # WHAT_FAILED
  wait_for window_titled "$app_title" $program_window || fail "no error box after $1"
  box=$(window_titled "$app_title" $program_window)
  wait_for active "$box" || fail "error box not active after $1"
  xdotool key Return
  wait_for gone "$box" || fail "OK did not close the error box after $1"
}
no_error_box() { ! window_titled "$app_title" $program_window >/dev/null; }

click "$test_window" "$start_x" "$start_y"
wait_for start_hidden || fail "Start button still shown"
answer "$test_window" г

# The bank gone at the second press: the box, and Next stays.
mv Chapter1.txt "$work/bank"
answer "$test_window" а
error_box_closed_by_ok "the second press without the bank"
next_shown || fail "Next gone after the failed press"
question_shown && fail "a question shown without the bank"
# The bank back: a box ticked blind and Next bring question 3.
mv "$work/bank" Chapter1.txt
answer "$test_window" д
wait_for question_shown || fail "no question after the bank came back"
no_error_box || fail "an error box with the bank back"
# Questions 3 and 4 take two presses, and the result is not yet due.
answer "$test_window" в а
question_shown || fail "question 5 not shown"
result_window >/dev/null && fail "a result window before the fifth answer"

# The record cannot be written at the fifth press.
if [ -n "$holder" ]; then
  mkfifo "$work/hold"
  wine "$holder" <"$work/hold" >"$work/held" 2>&1 &
  holder_pid=$!
  pids="$pids $holder_pid"
  exec 3>"$work/hold"
  wait_for grep -q held "$work/held" || fail "the record holder did not hold the record: $(cat "$work/held")"
else
  chmod a-w Промежуток.txt
fi
answer "$test_window" в
error_box_closed_by_ok "the fifth press with the record locked"
record_should_be 'Иванов Пётр\r\n'
next_shown || fail "Next gone after the failed finish"
result_window >/dev/null && fail "a result window although the record failed"

# The record free again: a box ticked and Next write it once, and the
# result window shows it.
holder_gone() { ! kill -0 "$holder_pid" 2>/dev/null; }
if [ -n "$holder" ]; then
  exec 3>&-
  wait_for holder_gone || fail "the record holder did not let go"
else
  chmod u+w Промежуток.txt
fi
answer "$test_window" а
wait_for result_window || fail "result window not shown"
no_error_box || fail "an error box after the record came free"
record_should_be 'Иванов Пётр\r\n4\r\n80\r\n4\r\n'
result=$(result_window)
press_result "$result"
[ "$(count_colour "$result" "500x110+392+248" 'srgb(128,0,0)')" -gt 100 ] || fail "Result showed no values"
press_exit "$result"
quiz_should_end_with_0
record_should_be 'Иванов Пётр\r\n4\r\n80\r\n4\r\n'
echo "PASS"
