# Quiz.exe under Wine on the private X session of tests/ui/x_session.sh.
# Sourced; the caller sets -eu and WINEPREFIX (a prefix the run made, see
# make_prefix.sh). The locale is not a Russian one, so that any text that
# went through the system's ANSI code page instead of Windows-1251 shows up.
. "$(dirname "$0")/../ui/x_session.sh"

: "${WINEPREFIX:?the tests need a Wine prefix}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8 LC_ALL=C.UTF-8


# whose exit code is the program's.
start_wine() {
  wine "$@" </dev/null >"$work/quiz.log" 2>&1 &
  quiz=$!
  pids="$pids $quiz"
}

# The X window's properties and geometry, for the checks below.
state_of() { xprop -id "$1" _NET_WM_STATE; }
unmapped() { ! mapped "$1"; }
# The managed windows that the task bar would show: those that do not ask
# to be left out of it. Prints their titles.
task_bar_titles() {
  wmctrl -l | while read -r id _ _ title; do
    state_of "$id" | grep -q SKIP_TASKBAR || echo "$title"
  done
}
# The windows from the bottom of the stack to its top, as the window
# manager stacks them.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'; }
# True when window $1 lies below window $2.
below() {
  for id in $(stacking); do
    [ "$(printf '%d' "$id")" = "$(printf '%d' "$1")" ] && return 0
    [ "$(printf '%d' "$id")" = "$(printf '%d' "$2")" ] && return 1
  done
  return 1
}
# Asks the program's own view of its windows, inside Windows, through
# window_probe.exe ($probe) in the same Wine session: "foreground" or
# "settled TITLE" (see window_probe.cpp).
probe() { wine "$probe" "$@" </dev/null 2>/dev/null; }

# For the failure message of a strict check that a window is active on the
# screen: whose shortfall it is. $1 is the window's class and title,
# tab-separated, as the probe prints them; $2 names the window. Inside
# Windows the program has made it the foreground window, or not; if it has,
# Wine did not hand the activation on to the window manager.
activation_shortfall() { # CLASS_AND_TITLE WHAT
  foreground=$(probe foreground || echo "(probe failed)")
  on_screen=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')
  if [ "$foreground" = "$1" ]; then
    echo "$2 is not active on the X screen (active there: $on_screen) although it is the program's foreground window inside Windows: Wine fell short"
  else
    echo "$2 is not active: inside Windows the foreground window is '${foreground:-none}', not it: the program fell short (active on the X screen: $on_screen)"
  fi
}

# The top-left corner of a window's client area on the screen, as "X,Y".
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x "," y}'; }
