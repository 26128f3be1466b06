#!/bin/sh
# The bank window on a real X screen, driven from outside as a teacher would:
# it starts on a bank saved in UTF-8, the teacher clicks into the report and
# reaches "Преобразовать" with the keyboard, and Chapter1.txt beside the
# bank, an old one until then, becomes the sample it was made from, in
# Windows-1251 byte for byte.
# Then the open dialog, by the access key Alt+О on Linux (with a Russian
# keyboard layout) and by Shift+Tab and Enter under Wine, whose keyboard
# gives no Cyrillic letters in the tests' locale; Escape closes it.
# The Linux program is started as quiz-bank --window; QuizBank.exe under Wine.
# With SHOT set, a picture of the window after the conversion is put there.
# Usage: bank_window_road_test.sh PROGRAM SAMPLE_BANK   (PROGRAM: quiz-bank or QuizBank.exe)
set -eu
program=$(realpath "$1")
sample=$(realpath "$2")
. "$(dirname "$0")/../../ui/x_session.sh"
case $program in
  *.exe) : "${WINEPREFIX:?QuizBank.exe needs a Wine prefix}" ;;
esac
start_x_session
case $program in
  *.exe) ;;
  *) setxkbmap -layout ru ;;
esac

mkdir "$work/lesson"
cd "$work/lesson"
iconv -f WINDOWS-1251 -t UTF-8 "$sample" | tr -d '\r' >bank-utf8.txt
printf 'old\r\n' >Chapter1.txt
case $program in
  *.exe) set -- wine "$program" bank-utf8.txt ;;
  *) set -- env -u QT_QPA_PLATFORM "$program" --window bank-utf8.txt ;;
esac
"$@" </dev/null >"$work/quiz.log" 2>&1 &
quiz=$!
pids="$pids $quiz"

wait_for window_titled "Проверка банка вопросов" || { wmctrl -l; cat "$work/quiz.log"; fail "no bank window"; }
window=$(window_titled "Проверка банка вопросов")
[ "$(cat Chapter1.txt)" = "$(printf 'old\r')" ] || fail "Chapter1.txt written before the button was pressed"

# Into the report, then Tab past "Открыть..." to "Преобразовать", and Enter.
click_to_focus "$window" 300 200
xdotool key Tab Tab Return
wait_for cmp -s Chapter1.txt "$sample" || fail "Chapter1.txt is not the sample in Windows-1251: $(od -c Chapter1.txt 2>&1 | head -3)"
[ -f bank-utf8.txt ] || fail "the teacher's bank is gone"

if [ -n "${SHOT:-}" ]; then
  settle "$window"
  import -frame -window "$window" "$SHOT"
fi

case $program in
  *.exe) xdotool key shift+Tab Return ;;
  *) xdotool key alt+Cyrillic_o ;;
esac
wait_for window_titled "Открыть банк вопросов" || { wmctrl -l; fail "no open dialog"; }
dialog=$(window_titled "Открыть банк вопросов")
xdotool key Escape
wait_for gone "$dialog" || fail "the open dialog stays after Escape"
wait_for active "$window" || fail "the bank window did not get the keyboard back"

wmctrl -i -c "$window"
quiz_should_end_with_0
echo "PASS"
