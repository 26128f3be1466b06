#!/bin/sh
# The layer check on small trees: a tree that keeps the graph passes; each
# kind of breach fails and names the file, the line and the include.
# Usage: check_layers_test.sh CHECK_LAYERS_SCRIPT
set -eu
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A tree of one source a layer, each including only what it may.
sound_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree" && cd "$work/tree"
  git init -q .
  mkdir -p text files engine toolkit/qt ui
  printf '#include <string>\n' >text/cp1251.h
  printf '#include "text/cp1251.h"\n#include "files/text_file.h"\n' >files/text_file.cpp
  printf '#include <sys/stat.h>\n#include <unistd.h>\n' >files/host_posix.cpp
  printf '#include "files/question_bank.h"\n#include "engine/scoring.h"\n' >engine/test_run.cpp
  printf '#include "text/cp1251.h"\n' >toolkit/form.cpp
  printf '#include <QWidget>\n#include "toolkit/qt/platform.h"\n#include "toolkit/backend.h"\n' >toolkit/qt/window.cpp
  printf '#include "engine/test_run.h"\n#include "toolkit/form.h"\n' >ui/unit1.cpp
  printf '#include "toolkit/program.h"\n#include "ui/startup.h"\n' >ui/main.cpp
  printf 'add_executable(quiz main.cpp)\n# Qt6 is the toolkit'"'"'s\n' >ui/CMakeLists.txt
  printf 'find_package(Qt6 REQUIRED COMPONENTS Widgets)\n' >toolkit/qt/CMakeLists.txt
}

sound_tree
"$check" "$work/tree" >"$work/out" 2>&1 || { cat "$work/out"; fail "a sound tree was refused"; }

# One planted include a row: the file, the line it goes on, the include, and
# what the report must name.
while IFS='|' read -r file include expected; do
  sound_tree
  printf '#include <vector>\n%s\n' "$include" >>"$file"
  line=$(wc -l <"$file")
  if "$check" "$work/tree" >"$work/out" 2>&1; then fail "$include in $file passed"; fi
  grep -q "^$file:$line: $expected" "$work/out" || { cat "$work/out"; fail "$include in $file not named"; }
done <<'ROWS'
files/text_file.cpp|#include "engine/scoring.h"|engine/scoring.h (files may not include engine)
text/cp1251.h|#include "files/text_file.h"|files/text_file.h (text may not include files)
engine/test_run.cpp|#include "ui/unit1.h"|ui/unit1.h (engine may not include ui)
engine/test_run.cpp|#include "toolkit/form.h"|toolkit/form.h (engine may not include toolkit)
toolkit/form.cpp|#include "files/text_file.h"|files/text_file.h (toolkit may not include files)
toolkit/form.cpp|#include <QWidget>|QWidget (window-system header
ui/unit1.cpp|#include <QtWidgets/QLabel>|QtWidgets/QLabel (window-system header
ui/unit1.cpp|#include "toolkit/qt/platform.h"|toolkit/qt/platform.h (a backend's headers
ui/main.cpp|#include <QApplication>|QApplication (window-system header
ui/CMakeLists.txt|target_link_libraries(quiz PRIVATE Qt6::Widgets)|Qt6 (Qt named outside the Qt backend
ui/CMakeLists.txt|qt_add_resources(quiz assets FILES a.bmp)|qt_add_resources (Qt named outside the Qt backend
engine/test_run.cpp|#include <unistd.h>|unistd.h (POSIX header
files/text_file.cpp|#include <windows.h>|windows.h (Windows header
ROWS
echo "PASS"
