#!/bin/sh
# The committed headline widths pass scripts/headline-widths --check against
# the font installed here, and a copy with one width planted wrong fails it:
# a Latin letter, the middle dot (where Debian 12's and 13's fonts differ, so
# the check of either release must still see it), and a Cyrillic letter.
#   headline_widths_test.sh TOOL TABLE
set -eu
tool=$1
table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" --check "$table" || { echo "FAIL: the committed table fails the check" >&2; exit 1; }
for byte in 0x57 0xB7 0xC0; do
  # The table's 256 widths, one of them one pixel wider.
  awk -v byte=$((byte)) '
    /= \{/ { inside = 1; print; next }
    /^\};/ { inside = 0 }
    inside {
      line = ""
      for (i = 1; i <= NF; i++) {
        width = $i
        sub(",", "", width)
        if (n == byte) width = width + 1
        line = line (i == 1 ? "    " : " ") sprintf("%2d,", width)
        n++
      }
      print line
      next
    }
    { print }' "$table" >"$work/planted.h"
  # Only that width differs, so the check can fail on nothing else.
  [ "$(diff "$table" "$work/planted.h" | grep -c '^>')" -eq 1 ] || { echo "FAIL: not one line planted at $byte" >&2; exit 1; }
  if "$tool" --check "$work/planted.h" 2>/dev/null; then
    echo "FAIL: a wrong width at byte $byte passes the check" >&2
    exit 1
  fi
  echo "ok: a wrong width at byte $byte fails the check"
done
