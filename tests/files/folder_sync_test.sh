#!/bin/sh
# The folder entry of a new record reaches the disk even when its first
# folder sync fails: strace fails that sync (the first fsync of the process;
# files are got to the disk by fdatasync), and the registration tried again
# syncs the folder once more, where the record, found existing, would
# otherwise go unsynced; once a sync has succeeded, later tries need none.
# Usage: folder_sync_test.sh START_RECORD_PROGRAM
set -eu
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

strace -f -qq -e trace=fsync -e inject=fsync:error=EIO:when=1 -o "$work/trace" "$program" 3 >"$work/out" ||
  fail "strace could not run the program"
printf 'I/O error 1117\nok\nok\n' >"$work/expected"
cmp -s "$work/expected" "$work/out" || fail "tries went: $(cat "$work/out")"
grep -q 'fsync(.*INJECTED' "$work/trace" || fail "no folder sync failed: $(cat "$work/trace")"
[ "$(grep -c 'fsync(' "$work/trace")" -eq 2 ] || fail "folder syncs: $(cat "$work/trace")"
printf 'a b\r\n' | cmp -s - "$work/$(printf 'Промежуток.txt')" || fail "record: $(od -c Промежуток.txt)"
echo PASS
