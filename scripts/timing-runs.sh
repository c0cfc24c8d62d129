#!/usr/bin/env bash
# Runs the suite's timing-sensitive tests many times under three conditions: the machine as it
# is, every core kept busy by other processes, and the tests pinned to two cores. Each run is
# counted as it comes: a failing run is never run again. Prints, per condition, the runs passed
# and the tests that failed, and the machine's load before each condition.
#
# Usage: scripts/timing-runs.sh [build dir] [runs] [gui runs] [pattern]
#   build dir  a configured and built tree (default build)
#   runs       runs of the tests that wait on time (default 20): those over the simulated host
#              (ctest -L simhost), the boxes' and host trouble's among them
#   gui runs   runs of the whole GUI label, ctest -L gui (default 5)
#   pattern    a ctest -R pattern that narrows the first set (default: all of it)
# Run it before landing any change to such a test. Needs a display (it starts one through
# scripts/with-display.sh when none is given) and taskset.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-20}
guiRuns=${3:-5}
pattern=${4:-}
cores=$(nproc)
out=$(mktemp -d "${TMPDIR:-/tmp}/timing-runs.XXXXXX")
busy=()

stopBusy() {
  local pid
  for pid in "${busy[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  busy=()
}
trap stopBusy EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# One process per core that never sleeps.
startBusy() {
  local i
  for ((i = 0; i < cores; ++i)); do
    bash -c 'while :; do :; done' &
    busy+=("$!")
  done
}

# Runs one set count times under a condition; prints one line of figures.
runSet() {
  local condition=$1 label=$2 count=$3; shift 3
  local passed=0 i log failed=""
  for ((i = 1; i <= count; ++i)); do
    log="$out/$condition-$label-$i.log"
    if "$@" >"$log" 2>&1; then
      passed=$((passed + 1))
    else
      failed+=" run $i:$(grep -E '^\s+[0-9]+ - ' "$log" | sed -E 's/^\s+[0-9]+ - / /; s/ \(.*//' | tr -d '\n')"
    fi
  done
  printf '%-8s %-10s %2d of %2d passed%s\n' "$condition" "$label" "$passed" "$count" "${failed:+;$failed}"
}

runCondition() {
  local condition=$1; shift
  echo "$condition: load before $(cut -d' ' -f1-3 /proc/loadavg) on $cores cores" >&2
  local select=(-L simhost)
  [ -n "$pattern" ] && select+=(-R "$pattern")
  runSet "$condition" "timed" "$runs" "$@" bash scripts/with-display.sh \
    ctest --test-dir "$build" --output-on-failure -j 8 "${select[@]}"
  runSet "$condition" "gui" "$guiRuns" "$@" bash scripts/with-display.sh \
    ctest --test-dir "$build" --output-on-failure -j 8 -L gui
}

runCondition quiet
startBusy
runCondition loaded
stopBusy
runCondition pinned taskset -c 0,1
echo "logs in $out" >&2
