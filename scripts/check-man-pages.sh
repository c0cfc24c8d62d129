#!/usr/bin/env bash
# Checks that manual pages (plain or gzipped) render with no warnings, through man and through
# groff with every warning on. Names each page that warns, with the warnings, and exits 1.
# Usage: scripts/check-man-pages.sh <page>...
set -euo pipefail
failed=0
for page in "$@"; do
  warnings=$( { MANWIDTH=80 man --warnings -l "$page" >/dev/null; } 2>&1
              zcat -f "$page" | groff -man -ww -z 2>&1 ) || true
  if [ -n "$warnings" ]; then
    echo "$page renders with warnings:" >&2
    echo "$warnings" >&2
    failed=1
  fi
done
exit "$failed"
