#!/usr/bin/env bash
# Runs one Win32 program of the build under Wine on a virtual display, in the
# test prefix (made when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
export WINEPREFIX="$root/build/wine-test-prefix"
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  source "'"$root"'/scripts/wine-env.sh"
  ensure_wine_prefix
  status=0
  wine "$0" "$@" || status=$?
  wineserver --kill 2>/dev/null || true
  exit $status
' "$program" "$@"
