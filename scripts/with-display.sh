#!/usr/bin/env bash
# Runs a command on a private Xvfb display with GLX, unless a display is already given.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && [ -z "${RIGVISTA_FORCE_XVFB:-}" ]; then
  exec "$@"
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 +iglx" "$@"
