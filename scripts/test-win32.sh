#!/usr/bin/env bash
# Runs the Win32 tests, CTest's win32 preset, on a virtual display in a fresh
# Wine prefix for the run. Wine starts once: one prefix, one executable, all
# tests.
#
# Arguments are CTest's (-V, --output-junit FILE, ...) or GoogleTest's
# (--gtest_filter=Suite.*, ...). GoogleTest's reach the executable through its
# environment, where it reads them too; with one, the executable's own output
# is shown.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/wine-env.sh"
export WINEPREFIX="$root/build/wine-test-prefix"
rm -rf "$WINEPREFIX"

ctest_args=()
for arg in "$@"; do
  case $arg in
    --gtest_*)
      # GoogleTest reads each flag from the variable named after it in
      # capitals too; a flag without a value is a yes.
      name=${arg%%=*}
      name=${name#--}
      value=1
      [[ $arg == *=* ]] && value=${arg#*=}
      export "${name^^}=$value"
      ctest_args+=(--verbose)
      ;;
    *) ctest_args+=("$arg") ;;
  esac
done

cd "$root"
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -nolisten tcp" bash -c '
  source scripts/wine-env.sh
  ensure_wine_prefix
  status=0
  ctest --preset win32 "$@" || status=$?
  wineserver --kill 2>/dev/null || true
  exit $status
' bash "${ctest_args[@]}"
