#!/usr/bin/env bash
# Adds up the GoogleTest results of both runners into one closing line.
set -euo pipefail
passed=0 failed=0 skipped=0
for xml in "$@"; do
  [ -f "$xml" ] || { echo "missing results: $xml" >&2; exit 1; }
  line=$(grep -m1 '<testsuites ' "$xml")
  field() { echo "$line" | sed -n "s/.* $1=\"\([0-9]*\)\".*/\1/p"; }
  tests=$(field tests) failures=$(field failures) errors=$(field errors) disabled=$(field disabled)
  skip=$(echo "$line" | sed -n 's/.* skipped="\([0-9]*\)".*/\1/p'); skip=${skip:-0}
  failed=$((failed + failures + errors))
  skipped=$((skipped + skip))
  passed=$((passed + tests - failures - errors - skip - ${disabled:-0}))
done
echo "tests: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
