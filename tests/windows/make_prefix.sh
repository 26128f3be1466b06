#!/bin/sh
# Makes the throw-away Wine prefix that the Quiz.exe tests of one run share
# (64-bit, no display needed), anew each time. Nothing is fetched: .NET and
# the HTML engine, which Wine would offer to install, are switched off.
# Usage: make_prefix.sh PREFIX
set -eu
rm -rf "$1"
export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
start=$(date +%s)
DISPLAY='' wineboot --init >/dev/null 2>&1
wineserver --wait
echo "Wine prefix made in $(($(date +%s) - start)) s"
