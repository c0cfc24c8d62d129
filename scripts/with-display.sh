#!/usr/bin/env bash
# Runs a command on a private Xvfb display with GLX, unless a display is already given.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && [ -z "${RIGVISTA_FORCE_XVFB:-}" ]; then
  exec "$@"
fi

# The server picks a free display number itself and writes it once it takes connections
# (-displayfd), so runs side by side never share one. It never starts over when its last client
# leaves (-noreset): a server starting over drops the client that connects meanwhile, which is
# the next test, as "Can't open display" (or no GLX window, when the client is the GL fixture).
dir=$(mktemp -d)
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 +iglx -nolisten tcp -noreset 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
number=
read -r -t 60 number <"$dir/display" || true
if [ -z "$number" ]; then
  echo "with-display.sh: Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
