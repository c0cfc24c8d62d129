#!/usr/bin/env bash
# Opens rigvista on this desktop, connected to a simulated acquisition host on 127.0.0.1, with a
# workspace of its own under the build tree. Installs what is missing and builds first. Closing
# rigvista ends the simulated host. Extra arguments go to the simulated host (see simhost --help).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
  echo "rigvista needs an X display and DISPLAY is not set: run 'make run' on a desktop (scripts/screenshot.sh runs it under Xvfb)." >&2
  exit 1
fi

build=${RIGVISTA_BUILD_DIR:-build}
bash scripts/install-deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$(nproc)" --target rigvista simhost

# The simulated host, its workspace and the program's own, all under the build tree.
exec bash scripts/run-with-simhost.sh "$build" "$@"
