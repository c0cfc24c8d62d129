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

run_suite() { bash scripts/with-display.sh ctest --test-dir "$1" --output-on-failure -j "$jobs"; }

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
# crashes while the GL driver's threads are still running ("LeakSanitizer has encountered a fatal
# error"), after the test itself has passed. A test that failed only that way runs once more;
# every other failure stands.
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

build_suite build-sanitize -DRIGVISTA_SANITIZE=ON -DRIGVISTA_BENCH=OFF
if ! run_suite build-sanitize; then
  tracerCrashesOnly build-sanitize || exit 1
  echo "only LeakSanitizer's tracer failed; those tests run once more:"
  bash scripts/with-display.sh ctest --test-dir build-sanitize --output-on-failure --rerun-failed
fi
