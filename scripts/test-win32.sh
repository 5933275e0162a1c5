#!/usr/bin/env bash
# Runs the Win32 test executable under Wine on a virtual display, in a fresh
# prefix for the run. Wine starts once: one prefix, one executable, all tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
export WINEPREFIX="$root/build/wine-test-prefix"

rm -rf "$WINEPREFIX"
results="$root/build/win32-results.xml"
rm -f "$results"

xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  source "'"$root"'/scripts/wine-env.sh"
  ensure_wine_prefix
  status=0
  wine "'"$root"'/build/win32/bin/LumbrelWin32Tests.exe" --gtest_output=xml:"$(winepath -w "'"$results"'")" "$@" || status=$?
  wineserver --kill 2>/dev/null || true
  exit $status
' bash "$@"
