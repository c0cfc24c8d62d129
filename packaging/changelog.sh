#!/bin/sh
# Writes the package's Debian change log to standard output: one entry per release of the release
# notes the program shows (the source holding them is the argument), newest first. Releases of one
# day are a minute apart, so that each entry is newer than the one below it.
# Usage: changelog.sh <app/ReleaseNotes.cpp> <maintainer>
set -eu
notes=$1
maintainer=$2
text=$(sed -n '/R"notes(/,/)notes"/p' "$notes" | sed -e 's/.*R"notes(//' -e 's/)notes".*//')
releases=$(printf '%s\n' "$text" | grep -c '^Release [0-9]' || true)
trailer() {
  releases=$((releases - 1))
  printf '\n -- %s  %s\n' "$maintainer" "$(date -u -R -d "@$(($(date -u -d "$1" +%s) + releases * 60))")"
}
printf '%s\n' "$text" | {
date=
while IFS= read -r line; do
  case $line in
    "Release "*)
      [ -z "$date" ] || { trailer "$date"; echo; }
      set -- $line
      date=$3
      printf 'rigvista (%s) unstable; urgency=medium\n\n' "$2" ;;
    "    - "*) printf '  * %s\n' "${line#    - }" ;;
    "      "*) printf '    %s\n' "${line#      }" ;;
    "") ;;
    *) printf '    %s\n' "$line" ;;
  esac
done
[ -n "$date" ] && trailer "$date"
}
