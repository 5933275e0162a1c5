#!/usr/bin/env bash
# Starts Lumbrel.exe under Wine in the project's prefix. Without $DISPLAY it
# runs on a virtual display and saves a screenshot once the main window shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
export WINEPREFIX="$root/build/wine-prefix"

# Without a display, the script runs again on a virtual one of xvfb-run's,
# which ends with it.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" \
    env LUMBREL_VIRTUAL_DISPLAY=1 bash "$0" "$@"
fi
virtual=${LUMBREL_VIRTUAL_DISPLAY:-0}

run_folder="$root/build/run"
mkdir -p "$run_folder"
cp "$root/build/win32/bin/Lumbrel.exe" "$run_folder/"

cleanup() {
  [ -n "${wine_pid:-}" ] && kill "$wine_pid" 2>/dev/null || true
  wineserver --kill 2>/dev/null || true
}
trap cleanup EXIT INT TERM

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
