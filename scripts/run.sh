#!/usr/bin/env bash
# Starts Lumbrel.exe under Wine in the project's prefix. Without $DISPLAY it
# runs on a virtual display and saves a screenshot once the main window shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
export WINEPREFIX="$root/build/wine-prefix"

run_folder="$root/build/run"
mkdir -p "$run_folder"
cp "$root/build/win32/bin/Lumbrel.exe" "$run_folder/"

xvfb_pid=""
cleanup() {
  [ -n "${wine_pid:-}" ] && kill "$wine_pid" 2>/dev/null || true
  wineserver --kill 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

if [ -z "${DISPLAY:-}" ]; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  sleep 1
  virtual=1
else
  virtual=0
fi

ensure_wine_prefix
(cd "$run_folder" && exec wine Lumbrel.exe) &
wine_pid=$!

if [ "$virtual" = 1 ]; then
  for _ in $(seq 1 120); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Lumbrel '; then
      sleep 1
      import -window root "$root/build/screenshot.png"
      echo "Screenshot: build/screenshot.png"
      break
    fi
    sleep 0.5
  done
fi

if [ -n "${RUN_SECONDS:-}" ]; then
  sleep "$RUN_SECONDS"
else
  wait "$wine_pid" || true
fi
