# A private X session for the scripts that run the quiz on a real screen:
# Xvfb (1024 x 768, 96 dpi) on a display it picks itself, and openbox.
# Sourced; the caller sets -eu. After start_x_session: $work is a fresh
# folder, DISPLAY is exported, and every process whose PID is added to $pids
# is killed, and $work removed, when the script ends.

work=$(mktemp -d)
pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to 10 s for a command to succeed.
wait_for() {
  i=0
  until "$@" >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -lt 100 ] || return 1
    sleep 0.1
  done
}

start_x_session() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp 3>"$work/display" </dev/null >/dev/null 2>&1 &
  pids="$!"
  wait_for test -s "$work/display" || fail "Xvfb did not start"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  openbox --sm-disable </dev/null >/dev/null 2>&1 &
  pids="$pids $!"
  wait_for wmctrl -m || fail "openbox did not start"
}

# Starts the quiz in the current folder on the X session; sets $quiz.
start_quiz() {
  env -u QT_QPA_PLATFORM "$1" </dev/null >"$work/quiz.log" 2>&1 &
  quiz=$!
  pids="$pids $quiz"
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
