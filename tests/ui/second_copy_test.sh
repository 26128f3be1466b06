#!/bin/sh
# One copy of the quiz per folder, on a real X server, checked from outside:
# - a second copy started in the folder of a running one shows the error box
#   (stop icon, the application title as caption, "Тест уже запущен в этой
#   папке.") before any window of its own, and ends when OK is pressed, with
#   exit code 1; the first copy goes on and registers a pupil;
# - the first copy killed (kill -9), a new copy starts normally there;
# - copies in two different folders run side by side.
# A Windows program (Quiz.exe) runs under Wine; the caller gives the prefix,
# and the third argument reads a message box's text there (the second, the
# launcher of the other Wine tests, is not used).
# Usage: second_copy_test.sh QUIZ_PROGRAM
#        second_copy_test.sh QUIZ_EXE LAUNCHER_EXE PROBE_EXE MESSAGE_BOX_TEXT_EXE
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
box_reader=${4:+$(realpath "$4")}
data="$here/../../data"
. "$here/x_session.sh"
start_x_session
app_title=$(title_of "$program")

for folder in run other; do
  mkdir "$work/$folder"
  cp "$data/Имя.txt" "$data/Chapter1.txt" "$work/$folder/"
done

# The welcome windows on the screen, one id a line.
welcome_windows() { wmctrl -l | awk '/ Тест по информатике$/ {print $1}'; }
welcome_count() { welcome_windows | grep -c . || true; }
welcome_count_is() { [ "$(welcome_count)" -eq "$1" ]; }
# Starts a copy in folder $1 and waits until it shows its welcome window,
# one more than before; sets $quiz and $welcome.
start_copy_in() {
  before=$(welcome_windows)
  cd "$work/$1"
  start_quiz "$program"
  wait_for welcome_count_is $(($(printf '%s\n' "$before" | grep -c . || true) + 1)) ||
    { wmctrl -l; cat "$work/quiz.log"; fail "no welcome window in $1"; }
  welcome=$(welcome_windows | grep -v -x -F "${before:-none}")
}
running() { kill -0 "$1" 2>/dev/null; }

start_copy_in run
first=$quiz
first_welcome=$welcome
# (Windows' program window, which holds the task-bar entry, has the title too.)
entries=$(wmctrl -l | awk -v title="$app_title" '{id = $1; $1 = $2 = $3 = ""; sub(/^ +/, "")} $0 == title {print id}')

# The second copy in the same folder: the box, and no window of its own.
cd "$work/run"
start_quiz "$program"
second=$quiz
wait_for window_titled "$app_title" $entries || { wmctrl -l; cat "$work/quiz.log"; fail "no error box titled $app_title"; }
box=$(window_titled "$app_title" $entries)
has_stop_icon "$box" || fail "error box has no stop icon"
[ "$(welcome_count)" -eq 1 ] || fail "the second copy opened a welcome window"
# Its text: the Qt box's is selected by a triple click on it, as a user
# may; the Windows box's is read by a program of its own.
case $program in
  *.exe)
    box_text() { wine "$box_reader" "$app_title"; }
    ;;
  *)
    xdotool mousemove --window "$box" 150 17 click --repeat 3 --delay 80 1
    box_text() { xclip -o -selection primary; }
    ;;
esac
box_says() { [ "$(box_text)" = "Тест уже запущен в этой папке." ]; }
wait_for box_says || fail "the box says: $(box_text 2>&1)"
click "$box" 20 20  # the keyboard to the box, for its OK
xdotool key Return
wait_for gone "$box" || fail "OK did not close the error box"
ended() { ! running "$second"; }
wait_for ended || fail "the second copy still runs after OK"
wait "$second" && code=0 || code=$?
[ "$code" -eq 1 ] || fail "the second copy ended with $code"

# The first copy goes on: a pupil registers, and the record is theirs.
running "$first" || fail "the first copy ended"
register_pupil "$first_welcome" Petrov Ivan
record_should_be 'Petrov Ivan\r\n'

# Killed, the first copy leaves the folder free for the next.
kill -9 "$first"
wait_for gone "$first_welcome" || fail "the killed copy's window stays"
start_copy_in run
third=$quiz
register_pupil "$welcome" Sidorov Oleg
record_should_be 'Sidorov Oleg\r\n'

# Another folder: a copy there runs beside the one in run/ (a refused copy
# opens no welcome window).
third_welcome=$welcome
start_copy_in other
running "$third" || fail "the copy in run/ ended when one started in other/"
wmctrl -i -c "$welcome"
quiz_should_end_with_0
quiz=$third
wmctrl -i -c "$third_welcome"
quiz_should_end_with_0
echo "PASS"
