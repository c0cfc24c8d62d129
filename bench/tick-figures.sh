#!/usr/bin/env bash
# The update tick's figures side by side in one run: the main window's soak at 8 hosts x 16
# cameras in scan mode with the overview, the soak at 1 host x 4 cameras in live-feature mode with
# the image on, and the bare draw of the soak's overview (CameraGridBench), each run several times
# with the machine's load before it; then the median of the runs of every figure.
#
# Usage (on a display, e.g. scripts/with-display.sh): bench/tick-figures.sh [build dir] [seconds]
#        [runs]   (defaults: build, 120, 3). The outputs of the runs are kept in $TMPDIR.
set -euo pipefail
build=${1:-build}
seconds=${2:-120}
runs=${3:-3}
out=$(mktemp -d "${TMPDIR:-/tmp}/tick-figures.XXXXXX")

median() { sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else print v[int((NR + 1) / 2)]}'; }

# The figures of the steady ticks of one view in a soak's output: "name value" lines.
soakFigures() {
  awk -v view="$2" '
    /^ticks [0-9]+  CPU per tick/ { print "process_p50_all", $7; print "process_p99_all", $10; print "process_max_all", $13 }
    /^realtime frames fallen behind on:/ { gsub(";", "", $6); print "frames_behind", $6 }
    /^ticks that found no new frame:/ { gsub(";", "", $7); print "ticks_without_frame", $7; print "behind_after_none", $NF }
    /^display lag behind the newest frame sent,/ { print "lag_p99_frames", $19; print "lag_max_frames", $21 }
    $0 == view ":" { inView = 1; next }
    /^[^ ]/ { inView = 0 }
    inView && /steady ticks, ms p50/ {
      steady = 1
      gsub(";", "")
      print "real_p50", $11; print "real_p99", $13; print "real_max", $15
      print "main_p50", $18; print "main_p99", $20; print "main_max", $22
      print "process_p50", $24; print "process_p99", $26; print "process_max", $28
      print "x_requests", $NF
    }
    inView && steady && /X round trips per tick:/ { print "trips_redraw", $6; print "trips_elsewhere", $17; steady = 0 }
  ' "$1"
}

for run in $(seq 1 "$runs"); do
  echo "run $run: $(uptime)" | tee -a "$out/load"
  "$build/bench/RigvistaSoak" "$seconds" --mode scan > "$out/scan.$run" 2> /dev/null || true
  soakFigures "$out/scan.$run" "scan mode, overview" > "$out/scan.$run.figures"
  echo "run $run: $(uptime)" | tee -a "$out/load"
  "$build/bench/RigvistaSoak" "$seconds" --hosts 1 --cameras 4 --mode live --images > "$out/live.$run" 2> /dev/null || true
  soakFigures "$out/live.$run" "live-feature mode, image on" > "$out/live.$run.figures"
  echo "run $run: $(uptime)" | tee -a "$out/load"
  "$build/bench/CameraGridBench" --benchmark_filter=soak --benchmark_repetitions=3 > "$out/grid.$run" 2> /dev/null || true
  awk '/^soak-(program|bare)-(finish|swap) / { print $1 "_real", $2; print $1 "_thread", $3; print $1 "_process", $4 }' \
    "$out/grid.$run" > "$out/grid.$run.figures"
done

echo
echo "medians of $runs runs (outputs in $out):"
for kind in scan live grid; do
  case $kind in
    scan) echo "8 hosts x 16 cameras, scan mode, overview, ${seconds} s (steady ticks; ms):" ;;
    live) echo "1 host x 4 cameras, live-feature mode, image on, ${seconds} s (steady ticks; ms):" ;;
    grid) echo "the soak's overview drawn alone (CameraGridBench; ms per frame):" ;;
  esac
  for name in $(awk '{print $1}' "$out/$kind.1.figures"); do
    value=$(for run in $(seq 1 "$runs"); do awk -v n="$name" '$1 == n {print $2}' "$out/$kind.$run.figures"; done | median)
    printf "  %-24s %s\n" "$name" "$value"
  done
done
