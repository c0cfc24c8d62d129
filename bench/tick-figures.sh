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

# Runs a benchmark program with its output to $1 and its error stream beside it; a run that fails
# stops the script with the error stream shown.
runInto() {
  local output=$1 status=0; shift
  "$@" > "$output" 2> "$output.err" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "failed: $* (exit status $status); its error stream:" >&2
    cat "$output.err" >&2
    exit 1
  fi
}

# The awk functions that read figures by their labels: after(label, k) is the k-th number after
# the words of label in the current line ("" when the label is not in it).
readers='
  function after(label, k,    words, n, i, j, match_, found, v) {
    n = split(label, words, " ")
    for (i = 1; i + n - 1 <= NF; i++) {
      match_ = 1
      for (j = 1; j <= n; j++) if ($(i + j - 1) != words[j]) { match_ = 0; break }
      if (!match_) continue
      found = 0
      for (j = i + n; j <= NF; j++) {
        if ($j ~ /^-?[0-9.]+[;,%]?$/ && ++found == k) { v = $j; gsub(/[;,%]/, "", v); return v }
      }
    }
    return ""
  }
  function figure(name, value) {
    if (value == "") { print "no figure " name " in " FILENAME > "/dev/stderr"; missing = 1 }
    else print name, value
  }
  END { if (missing) exit 1 }
'

# The figures of the steady ticks of one view in a soak's output: "name value" lines.
soakFigures() {
  awk -v view="$2" "$readers"'
    /^ticks [0-9]+ / {
      figure("process_p50_all", after("p50", 1)); figure("process_p99_all", after("p99", 1))
      figure("process_max_all", after("max", 1))
    }
    /^realtime frames fallen behind on:/ { figure("frames_behind", after("behind on:", 1)) }
    /^ticks that found no new frame:/ {
      figure("ticks_without_frame", after("no new frame:", 1)); figure("behind_after_none", after("after one:", 1))
    }
    /^display lag behind the newest frame sent,/ {
      figure("lag_p99_frames", after("max:", 2)); figure("lag_max_frames", after("max:", 3))
    }
    $0 == view ":" { inView = 1; next }
    /^[^ ]/ { inView = 0 }
    inView && /steady ticks, ms p50/ {
      steady = 1
      figure("real_p50", after("real", 1)); figure("real_p99", after("real", 2)); figure("real_max", after("real", 3))
      figure("main_p50", after("main thread", 1)); figure("main_p99", after("main thread", 2))
      figure("main_max", after("main thread", 3))
      figure("process_p50", after("process", 1)); figure("process_p99", after("process", 2))
      figure("process_max", after("process", 3))
      figure("x_requests", after("X requests per tick", 1))
    }
    inView && steady && /X round trips per tick:/ {
      figure("trips_redraw", after("X round trips per tick:", 1)); figure("trips_elsewhere", after("in the redraw", 1))
      steady = 0
    }
  ' "$1"
}

# The soak overview's figures of CameraGridBench's summary: ms per frame, real / drawing thread /
# process, after each case's name.
gridFigures() {
  awk "$readers"'
    /^soak-(program|bare)-(finish|swap) / {
      figure($1 "_real", after($1, 1)); figure($1 "_thread", after($1, 2)); figure($1 "_process", after($1, 3))
    }
  ' "$1"
}

# Every figure a view must give; a soak that printed fewer fails the script.
expectFigures() {
  local file=$1 count=$2
  [ "$(wc -l < "$file")" -ge "$count" ] || { echo "too few figures in $file" >&2; exit 1; }
}

for run in $(seq 1 "$runs"); do
  echo "run $run: $(uptime)" | tee -a "$out/load"
  runInto "$out/scan.$run" "$build/bench/RigvistaSoak" "$seconds" --mode scan
  soakFigures "$out/scan.$run" "scan mode, overview" > "$out/scan.$run.figures"
  expectFigures "$out/scan.$run.figures" 18
  echo "run $run: $(uptime)" | tee -a "$out/load"
  runInto "$out/live.$run" "$build/bench/RigvistaSoak" "$seconds" --hosts 1 --cameras 4 --mode live --images
  soakFigures "$out/live.$run" "live-feature mode, image on" > "$out/live.$run.figures"
  expectFigures "$out/live.$run.figures" 18
  echo "run $run: $(uptime)" | tee -a "$out/load"
  runInto "$out/grid.$run" "$build/bench/CameraGridBench" --benchmark_filter=soak --benchmark_repetitions=3
  gridFigures "$out/grid.$run" > "$out/grid.$run.figures"
  expectFigures "$out/grid.$run.figures" 12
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
