#!/bin/sh
# A pupil who cannot see the screen takes the whole test with Orca: the
# screen reader runs, with speech-dispatcher and eSpeak NG on a null sound
# device, on the test's own X screen and in a session bus of its own, and the
# pupil's road is driven by the keyboard alone. After each step the words
# Orca spoke since it are checked against the table below: each phrase of a
# step must be heard (utterances joined, blanks folded to one), and a word
# marked "not:" must not. The test waits for the words, never for a time.
# What Orca spoke, step by step, is printed at the end (and on a failure).
# With QUIZ_ORCA_WHOLE_ROAD=1 a step not heard as the table says is noted
# and the road goes on, so that one run shows every step that fails.
# Usage: orca_road_test.sh QUIZ_PROGRAM
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../data"
program=$(realpath "$1")
. "$here/x_session.sh"
. "$here/accessibility_bus.sh"

start_x_session
# With a Russian group in the layout, xdotool can type Cyrillic letters.
setxkbmap -layout us,ru

# Everything Orca and speech-dispatcher keep or look for is the test's own:
# a second Orca of the same user would refuse to start, or (told --replace)
# end another test's Orca.
HOME="$work/home"
XDG_RUNTIME_DIR="$work/runtime"
XDG_CONFIG_HOME="$HOME/.config"
XDG_DATA_HOME="$HOME/.local/share"
XDG_CACHE_HOME="$HOME/.cache"
export HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
mkdir -p "$HOME" "$XDG_DATA_HOME/orca" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# There is no sound card: speech-dispatcher plays through ALSA (its first
# choice, PulseAudio, never answers here and speech never ends) into ALSA's
# null device. Orca waits for its speech, and would wait for ever.
mkdir "$XDG_CONFIG_HOME/speech-dispatcher"
echo 'AudioOutputMethod "alsa"' >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
cp "$here/orca_spoken_words.py" "$XDG_DATA_HOME/orca/orca-customizations.py"
QUIZ_SPOKEN_WORDS="$work/spoken"
export QUIZ_SPOKEN_WORDS
: >"$QUIZ_SPOKEN_WORDS"

start_accessibility_bus
# Orca starts only while no other Orca of the same user runs, whatever its
# session: a test run side by side with this one waits for it to end.
other_orca() { pgrep -u "$(id -u)" -x orca; }
no_other_orca() { ! other_orca; }
wait_seconds_of_steps=$wait_seconds
wait_seconds=$((wait_seconds * 10))
wait_for no_other_orca || fail "another Orca still runs: $(other_orca)"
wait_seconds=$wait_seconds_of_steps
orca </dev/null >"$work/orca.log" 2>&1 &
orca=$!
speech_dispatcher_pid="$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid"
# Orca has nothing to keep and does not always end on TERM; speech-dispatcher
# ends its speech module as it ends.
stop_speech() {
  kill -KILL "$orca" 2>/dev/null || true
  speech_dispatcher=$(cat "$speech_dispatcher_pid" 2>/dev/null) || return 0
  kill "$speech_dispatcher" 2>/dev/null || return 0
  wait_for sh -c "! kill -0 $speech_dispatcher" || kill -KILL "$speech_dispatcher" 2>/dev/null || true
}
trap 'stop_speech; cleanup' EXIT

# The steps' transcript: each step's title, then what was spoken after it.
transcript="$work/transcript"
: >"$transcript"
missed=""
show_transcript() {
  echo "What Orca spoke, step by step:"
  cat "$transcript"
}
fail_with_transcript() {
  show_transcript >&2
  fail "$@"
}

# What was spoken since the step began, as one line.
spoken_since_mark() { tail -n "+$((mark + 1))" "$QUIZ_SPOKEN_WORDS" | tr '\n' ' '; }
heard() { spoken_since_mark | grep -qF -- "$1"; }
# The next step: its title, then the keys pressed ("type:TEXT" types TEXT).
step() { # TITLE KEYS...
  step_title=$1
  shift
  mark=$(wc -l <"$QUIZ_SPOKEN_WORDS")
  for keys in "$@"; do
    case $keys in
      type:*) xdotool type --delay 40 "${keys#type:}" ;;
      *) xdotool key --delay 150 $keys ;;
    esac
  done
}
# The words the step must bring; "not:WORDS" must not be heard by the time
# the others are.
hear() { # PHRASE...
  step_missed=""
  for phrase in "$@"; do
    case $phrase in
      not:*) continue ;;
    esac
    wait_for heard "$phrase" || step_missed="$step_missed \"$phrase\""
  done
  for phrase in "$@"; do
    case $phrase in
      not:*) ! heard "${phrase#not:}" || step_missed="$step_missed not \"${phrase#not:}\"" ;;
    esac
  done
  {
    echo "== $step_title"
    tail -n "+$((mark + 1))" "$QUIZ_SPOKEN_WORDS" | sed 's/^/   /'
    [ -z "$step_missed" ] || echo "   !! not as expected:$step_missed"
  } >>"$transcript"
  [ -z "$step_missed" ] && return 0
  missed="$missed
$step_title:$step_missed"
  [ -n "${QUIZ_ORCA_WHOLE_ROAD:-}" ] || fail_with_transcript "after '$step_title' Orca did not speak as expected:$step_missed"
}

mark=0
wait_for heard "Screen reader on." || fail_with_transcript "Orca not ready: $(tail -n 20 "$work/orca.log")"
wait_for test -s "$speech_dispatcher_pid" || fail "no speech-dispatcher"

mkdir "$work/run"
cp "$data/Имя.txt" "$data/Chapter1.txt" "$work/run/"
cd "$work/run"

# The table: each step, the keys, and what must be heard after it.
step "the quiz starts"
start_quiz_at_welcome "$program"
hear "Тест по информатике" "фамилию"
step "surname typed, Tab" "type:Иванов" Tab
hear "имя"
step "first name typed, Tab" "type:Пётр" Tab
hear "Об авторе"
step "Enter on About" Return
hear "Об авторе" "Тестова Анна Викторовна" "учитель информатики высшей категории" "Средняя школа №17" "г.Новоборск" "2004г."
step "Alt+F4 closes the about window" alt+F4
hear "Тест по информатике" "Об авторе"
step "Tab" Tab
hear "Перейти к тесту"
step "Tab" Tab
hear "класс"
step "class typed, Shift+Tab" "type:7б" shift+Tab
hear "Перейти к тесту"
step "Enter on Go to test" Return
wait_for window_titled "Тест по информатике." || fail_with_transcript "test window not shown"
hear "Тест по информатике." "Вопрос" "not:selected"
step "Tab" Tab
hear "Начать тест"

letters="а б в г д"
letter_at() { echo "$letters" | cut -d' ' -f$(($1 + 1)); }
# The five questions: what Orca must read of each after the press that shows
# it, the variant of the box ticked, the box's place in the row.
question() { # WORDS_OF_QUESTION FIRST_VARIANT LAST_VARIANT BOX VARIANT_OF_BOX
  hear "$1" "а) $2" "д) $3"
  if [ "$number" -eq 1 ]; then
    # Start leaves the focus on Next; the variants area is next in turn.
    step "Tab" Tab
    hear "Варианты ответов:" "а) $2"
  fi
  letter=$(letter_at "$4")
  tabs=$(seq 0 "$4" | sed 's/.*/Tab/' | tr '\n' ' ')
  step "Tab to the box $letter" "$tabs"
  hear "$letter" "$letter) $5" "check box" "not checked"
  step "Space" space
  hear "checked"
  back=$(seq -1 "$4" | sed 's/.*/shift+Tab/' | tr '\n' ' ')
  step "Shift+Tab to Next" "$back"
  hear "Далее"
  number=$((number + 1))
}
number=1
step "Enter on Start" Return
question "1. Какое устройство служит для вывода текста на бумагу?" клавиатура микрофон 3 принтер
step "Enter on Next" Return
question "2. Сколько бит в одном байте?" 8 1024 0 8
step "Enter on Next" Return
question "3. Какая из единиц измерения информации самая большая?" байт "1000 байт" 2 килобайт
step "Enter on Next" Return
question "4. Как называется программа для просмотра веб-страниц?" браузер калькулятор 0 браузер
step "Enter on Next" Return
question "5. Какое число записывается в двоичной системе счисления как 101?" 3 101 2 5
step "Enter on the last Next"
xdotool key Return
wait_for window_titled "Тест по информатике" "$welcome" ||
  fail_with_transcript "result window not shown"
hear "Тест по информатике" "Результат"
step "Enter on Result" Return
hear "Фамилия, имя Иванов Пётр" "Количество правильных ответов 4" "Правильно выполненных заданий 80 %" "Оценка 4"
step "Tab" Tab
hear "Выход"
step "Enter on Exit" Return
quiz_should_end_with_0

show_transcript
[ -z "$missed" ] || fail "steps not heard as expected:$missed"
echo "PASS"
