#!/usr/bin/env bash
# Starts the simulated acquisition host of a built tree on a free port of 127.0.0.1, then rigvista
# connected to it with the workspace <build>/run-workspace; ends the host when rigvista ends.
# Usage: scripts/run-with-simhost.sh <build dir> [simhost options...]
set -euo pipefail
build=$1
shift
root=$(cd "$build" && pwd)/run-workspace
mkdir -p "$root/orvik" "$root/workspace/default"

# rigvista reads its directories from these; nothing of the user's own configuration is used.
export ORVIK_DIR="$root/orvik"
export ORVIK_DATA_DIR="$root/workspace"
unset ZEL_DIR ZEL_DATA_DIR VQ_DIR VQ_DATA_DIR VESK_CONFIG_DIR VESK_VOLUME_DIR

listening="$root/simhost.out"
: > "$listening"
"$build/tools/simhost/simhost" --port 0 --cameras 8 "$@" > "$listening" 2> "$root/simhost.err" &
simhost=$!
trap 'kill "$simhost" 2>/dev/null || true; wait "$simhost" 2>/dev/null || true' EXIT

port=
for _ in $(seq 1 100); do
  port=$(sed -n 's/^simhost: host 1 listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$listening")
  [ -n "$port" ] && break
  if ! kill -0 "$simhost" 2>/dev/null; then
    echo "The simulated host did not start:" >&2
    cat "$root/simhost.err" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "The simulated host did not start listening within 10 seconds." >&2
  exit 1
fi

"$build/app/rigvista" "127.0.0.1:$port" &
program=$!
trap 'kill "$program" 2>/dev/null || true' TERM INT
status=0
wait "$program" || status=$?
# A signal ends the wait early; the program is then waited for once more.
wait "$program" 2>/dev/null || true
exit "$status"
