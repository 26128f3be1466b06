#!/bin/sh
# What a screen reader hears of every window, read as a reader reads it on
# a real X screen: over AT-SPI from the Linux program (accessible_tree.py),
# over Microsoft Active Accessibility from Quiz.exe and QuizBank.exe under
# Wine (accessible_probe.exe). Both must hear the same tables, heard/*.txt:
# each window a frame named by its caption, each label its text, each edit
# box and text area the name of what it holds, each button and answer box
# its caption, and no hidden control at all.
# - At start: the five windows of the quiz, the hidden ones too where a
#   hidden window is there to be asked (the lines marked "hidden"): Qt keeps
#   a window for each, while the Win32 backend makes a window when it first
#   shows, and until then a reader has nothing to ask. The welcome window's
#   headline is the title file's.
# - Once a pupil has registered, started the test and ticked а: Go to test
#   is no longer heard on the welcome window; on the test window Start is
#   not, Next is, and а is ticked, д not; the log, written to by now, is
#   still not heard. Over AT-SPI a reader is also told of each control that
#   came or went.
# - The bank window on a bank.
# Usage: screen_reader_test.sh QUIZ_PROGRAM BANK_PROGRAM
#      | screen_reader_test.sh QUIZ_EXE LAUNCHER_EXE PROBE_EXE ACCESSIBLE_PROBE_EXE [QUIZBANK_EXE]
# (BANK_PROGRAM is quiz-bank, started as quiz-bank --window.)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tables="$here/heard"
data="$here/../../data"
program=$(realpath "$1")
case $program in
  *.exe)
    accessible_probe=$(realpath "$4")
    bank=${5:+$(realpath "$5")}
    . "$here/../windows/wine_session.sh"
    heard() { wine "$accessible_probe" "$@" </dev/null 2>/dev/null; }
    ;;
  *)
    bank=$(realpath "$2")
    . "$here/x_session.sh"
    . "$here/accessibility_bus.sh"
    heard() { /usr/bin/python3 "$here/accessible_tree.py" "$@" 2>/dev/null; }
    ;;
esac

# True when what is heard of the windows titled as given is the table $1,
# its lines in any order; what differs is left in $work/heard.diff.
heard_is() { # TABLE TITLE...
  table=$1
  shift
  heard "$@" | LC_ALL=C sort >"$work/heard"
  case $program in
    *.exe) grep -v -e '^#' -e '^hidden ' "$table" ;;
    *) grep -v '^#' "$table" | sed 's/^hidden //' ;;
  esac | LC_ALL=C sort | diff -u - "$work/heard" >"$work/heard.diff"
}
should_hear() { # TABLE TITLE...
  wait_for heard_is "$@" || fail "not heard as $(basename "$1") says (- expected, + heard):
$(cat "$work/heard.diff")"
}

start_x_session
case $program in
  *.exe) ;;
  *)
    start_accessibility_bus
    # Listening before the quiz starts, so that it knows from the start.
    /usr/bin/python3 "$here/accessible_tree.py" --watch >"$work/changes" 2>&1 &
    pids="$pids $!"
    wait_for grep -q watching "$work/changes" || fail "no listener: $(cat "$work/changes")"
    ;;
esac

mkdir "$work/run"
cp "$data/Имя.txt" "$data/Chapter1.txt" "$work/run/"
cd "$work/run"
start_quiz_at_welcome "$program"
should_hear "$tables/quiz-at-start.txt" "  Тест по информатике" "Тест по информатике." "Об авторе" "Form4"

register_for_the_test Ivanov Petr
click "$test_window" "$start_x" "$start_y"
click "$test_window" 80 608
should_hear "$tables/box-ticked.txt" "  Тест по информатике" "Тест по информатике."
case $program in
  *.exe) ;;
  *)
    for change in 'removed "Перейти к тесту"' 'removed "Начать тест"' 'added "Далее"'; do
      wait_for grep -qx "$change" "$work/changes" || fail "a reader was not told: $change; told: $(cat "$work/changes")"
    done
    ;;
esac
wmctrl -i -c "$welcome"
quiz_should_end_with_0

if [ -n "$bank" ]; then
  mkdir "$work/lesson"
  cp "$data/Chapter1.txt" "$work/lesson/bank.txt"
  cd "$work/lesson"
  case $bank in
    *.exe) set -- wine "$bank" bank.txt ;;
    *) set -- env -u QT_QPA_PLATFORM "$bank" --window bank.txt ;;
  esac
  "$@" </dev/null >"$work/quiz.log" 2>&1 &
  quiz=$!
  pids="$pids $quiz"
  wait_for window_titled "Проверка банка вопросов" || { cat "$work/quiz.log"; fail "no bank window"; }
  should_hear "$tables/bank-window.txt" "Проверка банка вопросов"
  wmctrl -i -c "$(window_titled "Проверка банка вопросов")"
  quiz_should_end_with_0
fi
echo "PASS"
