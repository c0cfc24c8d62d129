#!/usr/bin/env bash
# Checks that a manual page names every option of a list: the options are the words beginning
# with "-" or "+" in the text read from standard input (a program's help, say), each after a
# blank, a bracket, a bar or a comma, or at the start of a line; the page's rendered text must
# hold each as a word of its own. Names the options it lacks and exits 1 when any is missing.
# Usage: <program> --help | scripts/check-man-options.sh <page, plain or gzipped>
set -euo pipefail
page=$1
rendered=$(zcat -f "$page" | groff -man -Tascii -rLL=200n 2>/dev/null | col -bx)
options=$(grep -oE '(^|[][ |,(])[-+]{1,2}[A-Za-z?][A-Za-z0-9_?-]*' | sed -E 's/^[][ |,(]//' | sort -u)
[ -n "$options" ] || { echo "no options read for $page" >&2; exit 1; }
missing=0
while IFS= read -r option; do
  pattern=$(printf '%s' "$option" | sed 's/[?+.]/\\&/g')
  if ! grep -qE "(^|[^A-Za-z0-9_-])${pattern}([^A-Za-z0-9_-]|$)" <<<"$rendered"; then
    echo "$page does not name the option $option" >&2
    missing=1
  fi
done <<<"$options"
exit "$missing"
