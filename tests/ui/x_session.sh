# A private X session for the scripts that run the quiz on a real screen,
# and the pupil's steps at the places of the controls. The session:
# Xvfb (1024 x 768, 96 dpi) on a display it picks itself, and openbox.
# Sourced; the caller sets -eu. After start_x_session: $work is a fresh
# folder, DISPLAY is exported, and every process whose PID is added to $pids
# is killed, and $work removed, when the script ends.

# The real-window tests type with xdotool, which needs a UTF-8 locale;
# a bare system sets none.
LC_ALL=C.UTF-8
export LC_ALL

work=$(mktemp -d)
pids=""
cleanup() {
  # The X server first: openbox then ends, and keep_openbox with it.
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  [ -z "${wine_server_kept:-}" ] || wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A failure names what failed, then the state of the session, which tells a
# fault of the program from a session that fell apart on a busy machine.
fail() {
  echo "FAIL: $*" >&2
  session_state >&2
  exit 1
}
session_state() {
  [ -n "${DISPLAY:-}" ] || return 0
  echo "Session on $DISPLAY: Xvfb $(kill -0 "${xvfb:-}" 2>/dev/null && echo running || echo gone)," \
    "openbox $(wmctrl -m >/dev/null 2>&1 && echo running || echo gone)," \
    "started $(cat "$work/openbox.starts" 2>/dev/null || echo 0) times; windows:"
  wmctrl -l 2>&1 || true
  tail -n 5 "$work/xvfb.log" "$work/openbox.log" 2>/dev/null || true
}

# Waits for a command to succeed, for $wait_seconds at most (30 by default;
# the environment's QUIZ_WAIT_SECONDS). The deadline is on the clock and
# generous: on a machine busy with other builds the quiz's start alone can
# take ten seconds. A test that passes takes no longer for it.
wait_seconds=${QUIZ_WAIT_SECONDS:-30}
wait_for() {
  wait_until=$(($(date +%s) + wait_seconds))
  until "$@" >/dev/null 2>&1; do
    [ "$(date +%s)" -lt "$wait_until" ] || return 1
    sleep 0.1
  done
}

# openbox, started again should it end while the X server answers: nothing in
# a test ends it, but on a machine shared with other developers' test runs
# it has been seen to go at start, leaving the quiz's windows unmanaged.
# session_state tells how many times it started. A session is ready when
# openbox runs its startup command, at the end of its start; it names itself
# on the screen (what wmctrl -m asks) earlier, before it manages windows.
keep_openbox() {
  while xwininfo -root >/dev/null 2>&1; do
    echo $(($(cat "$work/openbox.starts" 2>/dev/null || echo 0) + 1)) >"$work/openbox.starts"
    openbox --sm-disable --startup "touch $work/openbox.ready" </dev/null >>"$work/openbox.log" 2>&1 || true
  done
}
start_x_session() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  pids="$xvfb"
  wait_for test -s "$work/display" || fail "Xvfb did not start"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  keep_openbox &
  pids="$pids $!"
  wait_for test -e "$work/openbox.ready" || fail "openbox did not start"
  keep_wine_server
}

# Under Wine (the caller gave a WINEPREFIX): one Wine server for the session,
# up from its start to its end, as on a Windows that runs. Left to itself the
# server ends the moment the prefix's last program has, and a program started
# just then (a copy started after another was killed, say) can connect as it
# ends and die before its first window, without a word. Only for a prefix
# made beforehand (the tests'); scripts/wine-session keeps its own prefix's
# server itself (as another user), so that one is left alone.
keep_wine_server() {
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] || return 0
  [ "$WINEPREFIX" != "${QUIZ_WINE_PREFIX:-}" ] || return 0
  wineserver -k 2>/dev/null || true
  wineserver -p </dev/null >/dev/null 2>&1
  wine_server_kept=1
}

# Starts the quiz in the current folder on the X session; sets $quiz. A
# Windows program runs under Wine, in the prefix and locale the caller gives.
start_quiz() {
  case $1 in
    *.exe) set -- wine "$1" ;;
    *) set -- env -u QT_QPA_PLATFORM "$1" ;;
  esac
  "$@" </dev/null >"$work/quiz.log" 2>&1 &
  quiz=$!
  pids="$pids $quiz"
}

# Starts the quiz like start_quiz and waits for its welcome window; sets
# $welcome.
start_quiz_at_welcome() {
  start_quiz "$1"
  wait_for window_titled "Тест по информатике" || { cat "$work/quiz.log"; fail "no welcome window"; }
  welcome=$(window_titled "Тест по информатике")
}

# Registers a pupil on $welcome, checks that the record then holds the pupil
# line alone, and waits for the test window; sets $test_window.
register_for_the_test() { # SURNAME FIRST_NAME
  register_pupil "$welcome" "$1" "$2"
  record_should_be "$1 $2\r\n"
  wait_for window_titled "Тест по информатике." || fail "test window not shown"
  test_window=$(window_titled "Тест по информатике.")
}

# The application title of a program file: its name up to the first full
# stop, every letter after the first in lower case (Quiz.exe: Quiz).
title_of() {
  name=$(basename "$1")
  name=${name%%.*}
  printf '%s%s\n' "$(printf '%s' "$name" | cut -c1)" "$(printf '%s' "$name" | cut -c2- | tr '[:upper:]' '[:lower:]')"
}

# Waits for the quiz to end, and checks its exit code is 0.
quiz_ended() { ! kill -0 "$quiz" 2>/dev/null; }
quiz_should_end_with_0() {
  wait_for quiz_ended || fail "quiz still running"
  wait "$quiz" && code=0 || code=$?
  [ "$code" -eq 0 ] || { cat "$work/quiz.log"; fail "exit code $code"; }
}

# The id of the first window whose title, leading blanks aside, is exactly $1
# and whose id is none of the others given.
window_titled() {
  title=$1
  shift
  wmctrl -l | while read -r id _ _ rest; do
    [ "$rest" = "$title" ] || continue
    case " $* " in *" $id "*) continue ;; esac
    echo "$id"
    break
  done | grep .
}

# The colour of one pixel of a window's client area, as "srgb(r,g,b)".
pixel() { import -window "$1" png:- | convert - -format "%[pixel:p{$2,$3}]" info:; }
# How many pixels of the area WxH+X+Y of a window have the colour $3.
count_colour() {
  import -window "$1" png:- | convert - -crop "$2" +repage -fill black +opaque "$3" -fill white -opaque "$3" \
    -format '%[fx:round(mean*w*h)]' info:
}
# True when the top-left 40 x 40 pixels of a window hold a stop icon: red.
# ImageMagick 7 prints a line "list" of its own for the -fx operator before
# what -format asks for; the count is the last line on 6 and 7 alike.
has_stop_icon() {
  [ "$(import -window "$1" png:- | convert - -crop 40x40+0+0 +repage -fx 'r > 0.6 && g < 0.4 && b < 0.4' \
    -format '%[fx:round(mean*w*h)]' info: | tail -n 1)" -gt 20 ]
}
active() { [ "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')" = "$(printf '0x%x' "$1")" ]; }
gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
mapped() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

# The result record in $work/run; $1 is a printf format of its text in UTF-8.
record_is() {
  # shellcheck disable=SC2059
  printf "$1" | iconv -f UTF-8 -t WINDOWS-1251 >"$work/expected"
  cmp -s "$work/expected" "$work/run/Промежуток.txt"
}
record_should_be() {
  wait_for record_is "$1" || fail "record is: $(od -An -c "$work/run/Промежуток.txt")"
}

# The X server's time of the last key or button press that the program took
# in window $1. Both toolkits stamp it, as they handle the press, on the
# window as _NET_WM_USER_TIME, or on the window named for that by
# _NET_WM_USER_TIME_WINDOW; empty before the first press.
input_time() {
  stamps=$(xprop -id "$1" _NET_WM_USER_TIME_WINDOW 2>/dev/null | sed -n 's/.*window id # //p')
  xprop -id "${stamps:-$1}" _NET_WM_USER_TIME 2>/dev/null | sed -n 's/.* = //p'
}
# True once window $1 has taken a press after the one stamped $2, or is gone.
took_input_since() {
  gone "$1" && return 0
  stamp_now=$(input_time "$1")
  [ -n "$stamp_now" ] && [ "$stamp_now" != "$2" ]
}

# Clicks at client coordinates of a window and waits until the program has
# taken the press, so that whatever comes next (typing, another click, a
# check of what the click did) comes after it. The window manager holds a
# click to a window back while it passes the keyboard to it; keys typed
# meanwhile would reach the window that had the keyboard before.
click() {
  stamp_before=$(input_time "$1")
  xdotool mousemove --window "$1" "$2" "$3" click 1
  wait_for took_input_since "$1" "$stamp_before" || fail "window $1 took no click at $2,$3"
}

# Waits until window $1 is the window manager's active window: the one that
# gets the keyboard.
wait_until_active() { wait_for active "$1"; }

# Gives window $1 the keyboard as a pupil would, by a click at client
# coordinates $2,$3 (a spot where no control is, or the box about to be typed
# into), and waits until it has it. For steps that only need the keyboard;
# where the program itself must activate a window, check that with
# wait_until_active instead. A click the program took but that left another
# window active is followed by another, as a pupil clicks again: Wine passes
# the keyboard on a click only once X has given its window the focus, and
# has been seen to miss that hand-over right after another program's window
# closed.
click_to_focus() {
  give_up_at=$(($(date +%s) + wait_seconds))
  clicks=0
  while :; do
    click "$1" "$2" "$3"
    clicks=$((clicks + 1))
    # Three seconds a click: on a busy machine the window manager's answer
    # can take that long.
    click_waited=0
    until active "$1"; do
      [ "$click_waited" -lt 30 ] || break
      sleep 0.1
      click_waited=$((click_waited + 1))
    done
    active "$1" && return 0
    [ "$(date +%s)" -lt "$give_up_at" ] ||
      fail "$clicks clicks on window $1, each taken by the program, did not make it the active window"
  done
}

# Waits until the program has handled every input event sent before: a Shift
# press, to which no control reacts, into the active window $1 is taken and
# stamped after them. For checks that something did NOT happen in reaction
# to the input before.
settle() {
  stamp_before=$(input_time "$1")
  xdotool key shift
  wait_for took_input_since "$1" "$stamp_before"
}

# The pupil's steps at the places of the buttons and boxes. Typing Cyrillic
# names needs a Russian group in the keyboard layout (setxkbmap -layout us,ru).
register_pupil() { # WELCOME_WINDOW SURNAME FIRST_NAME
  click_to_focus "$1" 100 630
  xdotool type --delay 30 "$2"
  click "$1" 300 630
  xdotool type --delay 30 "$3"
  click "$1" 816 632
}
start_x=40
start_y=20
# Ticks one box for each letter given and presses Next after each.
answer() { # TEST_WINDOW LETTER...
  window=$1
  shift
  for letter in "$@"; do
    case $letter in
      а) x=80 ;; б) x=132 ;; в) x=184 ;; г) x=244 ;; д) x=304 ;;
      *) fail "no answer box $letter" ;;
    esac
    click "$window" "$x" 608
    click "$window" 524 612
  done
}
press_result() { click "$1" 540 220; }
press_exit() { click "$1" 868 636; }
