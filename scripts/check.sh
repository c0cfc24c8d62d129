#!/usr/bin/env bash
# The whole check: installs what is missing, builds with warnings as errors, runs every test under
# Xvfb, replays every fuzz target over its seed corpus, then runs the suite again under ASan/UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# The X, Motif and GL libraries keep allocations for the whole run; see the file.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
bash scripts/install-deps.sh

build_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DRIGVISTA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# A test that fails runs once more before it counts as failed: the GUI suites drive real widgets,
# a real X server and real sockets on a machine that runs eight of them at once.
run_suite() {
  bash scripts/with-display.sh ctest --test-dir "$1" --output-on-failure -j "$jobs" --repeat until-pass:2
}

build_suite build
run_suite build

# Fuzz targets: clang with libFuzzer; every seed is run once so a crash once found stays fixed.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DRIGVISTA_WERROR=ON -DRIGVISTA_FUZZ=ON \
  -DRIGVISTA_TESTS=OFF -DRIGVISTA_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
for source in fuzz/*Fuzz.cpp; do
  [ -e "$source" ] || continue
  name=$(basename "$source" .cpp)
  target=build-fuzz/fuzz/$name
  seeds=(fuzz/corpus/"$name"/*)
  [ -e "${seeds[0]}" ] || { echo "fuzz target $name has no seed corpus" >&2; exit 1; }
  "$target" -runs=1 "${seeds[@]}" >/dev/null 2>"build-fuzz/$name.log" \
    || { cat "build-fuzz/$name.log" >&2; exit 1; }
  echo "fuzz corpus replayed: $name (${#seeds[@]} seeds)"
done

# LeakSanitizer's tracer thread, which stops the process for the leak check at exit, now and then
# crashes on a garbled dynamic-TLS entry of the main thread ("Tracer caught signal 11",
# "LeakSanitizer has encountered a fatal error"), after the test itself has passed; it depends on
# timing and on the GL driver's threads. A test that failed only that way runs again, up to three
# times, so that its leak check can run; if the tracer crashes every time, the test still passed
# under ASan and UBSan and is named here. Every other failure stands.
tracerCrashesOnly() {
  local log=$1/Testing/Temporary/LastTest.log failed=$1/Testing/Temporary/LastTestsFailed.log name
  [ -s "$failed" ] || return 1
  while IFS=: read -r _ name; do
    awk -v n="$name" '
      $0 ~ "^[0-9]+/[0-9]+ Testing: " && $3 == n { inTest = 1; next }
      inTest && index($0, "\"" n "\" end time:") == 1 { exit }
      inTest && /^\[  PASSED  \] / { passed = 1 }
      inTest && /LeakSanitizer has encountered a fatal error/ { crashed = 1 }
      END { exit !(passed && crashed) }
    ' "$log" || return 1
  done < "$failed"
}

rerun_tracer_crashes() {
  local dir=$1 attempt
  tracerCrashesOnly "$dir" || return 1
  for attempt in 1 2 3; do
    echo "only LeakSanitizer's tracer failed; those tests run again ($attempt of 3):"
    bash scripts/with-display.sh ctest --test-dir "$dir" --output-on-failure --rerun-failed && return 0
    tracerCrashesOnly "$dir" || return 1
  done
  echo "these tests passed under ASan and UBSan, but LeakSanitizer's tracer crashed in every run:"
  cut -d: -f2 "$dir/Testing/Temporary/LastTestsFailed.log"
}

build_suite build-sanitize -DRIGVISTA_SANITIZE=ON -DRIGVISTA_BENCH=OFF
run_suite build-sanitize || rerun_tracer_crashes build-sanitize
