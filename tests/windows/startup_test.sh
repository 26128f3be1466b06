#!/bin/sh
# Quiz.exe's start and its one task-bar entry, under Wine on a real X server
# with openbox, checked from outside:
# - a missing title file: the error box, captioned with the application
#   title, comes before any window; after OK the about window opens at the
#   top-left corner and the welcome window maximised over it, active;
# - the program has one task-bar entry, titled with the application title;
# - minimising the welcome window takes the about window along, and
#   restoring the entry brings both back;
# - started minimised (show code 7) no window opens until the entry is
#   restored, and then the welcome window comes in its normal size, with a
#   scroll bar to its controls;
#   started maximised (show code 3) it opens as it always does.
# Usage: startup_test.sh QUIZ_EXE LAUNCHER_EXE PROBE_EXE   (WINEPREFIX: a
# prefix made for the run; the launcher starts a program with a show code;
# the probe is window_probe.cpp)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
launcher=$(realpath "$2")
probe=$(realpath "$3")
data="$here/../../data"
. "$here/wine_session.sh"
start_x_session
app_title=$(title_of "$program")

# The windows of a program in their task-bar roles and states, once both of
# its windows at start are there: sets $welcome, $about and $entry.
find_windows() {
  wait_for window_titled "Тест по информатике" || { cat "$work/quiz.log"; fail "no welcome window"; }
  wait_for window_titled "Об авторе" || fail "no about window"
  welcome=$(window_titled "Тест по информатике")
  about=$(window_titled "Об авторе")
  entry=$(window_titled "$app_title") || fail "no window titled $app_title"
}
maximised() { state_of "$1" | grep -q MAXIMIZED_HORZ; }
iconic() { xprop -id "$1" WM_STATE | grep -q Iconic; }
end_quiz() {
  wmctrl -i -c "$welcome"
  quiz_should_end_with_0
}

mkdir "$work/run"
cd "$work/run"

# A missing title file: the box first, then the two windows.
start_quiz "$program"
wait_for window_titled "$app_title" || { cat "$work/quiz.log"; fail "no error box titled $app_title"; }
box=$(window_titled "$app_title")
[ "$(wmctrl -l | wc -l)" -eq 1 ] || { wmctrl -l; fail "a window came before the error box"; }
wait_for has_stop_icon "$box" || fail "error box has no stop icon"
# The box is the only window on the screen and must have the keyboard: the
# pupil's Return goes to it. This is the one strict check of activation
# under Wine; the others give a window the keyboard by a click first.
wait_until_active "$box" || fail "$(activation_shortfall "$(printf '#32770\t%s' "$app_title")" "the error box at start")"
xdotool key Return
find_windows
wait_for gone "$box" || fail "OK did not close the error box"
# (Which window then has the keyboard is not checked: under Wine the window
# manager's focus decides it, and openbox often leaves it with the about
# window, mapped first, where Windows activates the welcome window.)
wait_for maximised "$welcome" || fail "welcome window not maximised"
wait_for below "$about" "$welcome" || fail "about window not behind the welcome window"
# At the top-left corner: its client area just inside its frame there.
at_corner() {
  about_corner=$(corner "$about")
  [ "${about_corner%,*}" -lt 10 ] && [ "${about_corner#*,}" -lt 40 ]
}
wait_for at_corner || fail "about window at $about_corner"
one_entry() { [ "$(task_bar_titles)" = "$app_title" ]; }
wait_for one_entry || fail "task-bar entries: $(task_bar_titles | tr '\n' '|')"

# Minimising the main window minimises the program; restoring brings it back.
xdotool windowminimize "$welcome"
wait_for unmapped "$about" || fail "about window stayed when the welcome window was minimised"
wait_for unmapped "$welcome" || fail "welcome window stayed"
wait_for iconic "$entry" || fail "the task-bar entry is not minimised"
wmctrl -i -a "$entry"
wait_for mapped "$welcome" || fail "welcome window not back"
wait_for mapped "$about" || fail "about window not back"
# (Whether it comes back maximised is not checked: openbox iconifies and
# restores each window of the transient group itself, and Wine turns its
# restoring of the maximised window into the window's own Restore command.)
below "$about" "$welcome" || fail "stacking order not kept"
in_place() { [ "$(corner "$about")" = "$about_corner" ]; }
wait_for in_place || fail "about window moved from $about_corner to $(corner "$about")"
# (Another window minimises alone on Windows; openbox iconifies every window
# of a transient group together, so that is not tested here.)
end_quiz

cp "$data/Имя.txt" "$data/Chapter1.txt" "$work/run/"

# Show code 7: minimised to the entry; restored in the normal size.
start_quiz_with() {
  wine "$launcher" "$1" "$(winepath -w "$program")" </dev/null >"$work/quiz.log" 2>&1 &
  quiz=$!
  pids="$pids $quiz"
}
start_quiz_with 7
wait_for window_titled "$app_title" || { cat "$work/quiz.log"; fail "no task-bar entry"; }
entry=$(window_titled "$app_title")
wait_for iconic "$entry" || fail "started minimised, the entry is not minimised"
# Once the program takes its messages, its start is over, and any window it
# showed has gone to the window manager: none may be on the screen.
probe settled "$app_title" || fail "the program does not take its messages"
for name in "Тест по информатике" "Об авторе"; do
  if id=$(window_titled "$name"); then mapped "$id" && fail "$name shown while minimised"; fi
done
wmctrl -i -a "$entry"
find_windows
wait_for mapped "$welcome" || fail "welcome window not shown on restoring"
! maximised "$welcome" || fail "welcome window maximised after a minimised start"
# In its normal size its controls reach beyond its client area: a page down
# on the vertical scroll bar brings the name boxes into view.
boxes_in_view() { [ "$(count_colour "$welcome" 180x20+36+506 'srgb(255,255,255)')" -gt 1000 ]; }
! boxes_in_view || fail "name boxes in view before scrolling"
click "$welcome" 790 500
wait_for boxes_in_view || fail "the scroll bar did not bring the name boxes into view"
end_quiz

start_quiz_with 3
find_windows
wait_for mapped "$welcome" || fail "welcome window not shown"
wait_for maximised "$welcome" || fail "welcome window not maximised"
wait_for below "$about" "$welcome" || fail "about window not behind the welcome window"
end_quiz
echo "PASS"
