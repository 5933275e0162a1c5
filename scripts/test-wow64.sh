#!/usr/bin/env bash
# Runs the Win32 tests of the two registry views (the Wow64 cases) in a fresh
# 64-bit Wine prefix, where the 32-bit program is redirected as on 64-bit
# Windows. Called by CTest inside the virtual display of test-win32.sh; the
# argument is the test executable.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
export WINEARCH=win64
export WINEPREFIX="$root/build/wine-test-prefix64"
export LUMBREL_WOW64=1
rm -rf "$WINEPREFIX"
ensure_wine_prefix
status=0
wine "$1" --gtest_filter='*Wow64*' || status=$?
wineserver --kill 2>/dev/null || true
exit $status
