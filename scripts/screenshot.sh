#!/usr/bin/env bash
# Runs rigvista against the simulated host on a private Xvfb display, as 'make run' does, and
# saves a picture of its main window as docs/rigvista.png (xwd, converted with ImageMagick).
# Usage: scripts/screenshot.sh [output.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/rigvista.png}
build=${RIGVISTA_BUILD_DIR:-build}

if [ -z "${RIGVISTA_SCREENSHOT_DISPLAY:-}" ]; then
  bash scripts/install-deps.sh
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build" -j "$(nproc)" --target rigvista simhost
  export RIGVISTA_SCREENSHOT_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +iglx" bash "$0" "$out"
fi

mkdir -p "$(dirname "$out")"
log=$(mktemp)
bash scripts/run-with-simhost.sh "$build" --cameras 8 --markers 12 > "$log" 2>&1 &
runner=$!
trap 'kill "$runner" 2>/dev/null || true; wait "$runner" 2>/dev/null || true; rm -f "$log"' EXIT

# The main window's title is "Orvik Lumarin Rigvista"; it is up once its window is mapped.
window=
for _ in $(seq 1 300); do
  window=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Orvik Lumarin Rigvista".*/\1/p' | head -1)
  [ -n "$window" ] && break
  if ! kill -0 "$runner" 2>/dev/null; then
    echo "rigvista ended before its window appeared:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "rigvista's window did not appear within 30 seconds." >&2
  exit 1
fi
# Let the first connection come up and a few frames be drawn.
for _ in $(seq 1 100); do
  grep -q "connected" "$build/run-workspace/simhost.err" 2>/dev/null && break
  sleep 0.1
done
sleep 2
xwd -id "$window" -silent | convert xwd:- -strip png:"$out"
echo "Saved $out"
