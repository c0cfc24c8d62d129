#!/usr/bin/env bash
# The whole check: installs what is missing, builds with warnings as errors, runs every test under
# Xvfb, builds and checks the Debian package, replays every fuzz target over its seed corpus, then
# runs the suite again under ASan/UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# The X, Motif and GL libraries keep allocations for the whole run; see the file.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
# The sanitizer runtime's __tls_get_addr interceptor records the dynamic TLS blocks the GL driver's
# threads allocate; with this compiler and C library it can garble an entry, and LeakSanitizer's
# tracer then crashes at exit while it walks them ("Tracer caught signal 11"). Leaks are still
# found without the interceptor: it only narrows what dynamic TLS counts as reachable.
export ASAN_OPTIONS="intercept_tls_get_addr=0"
bash scripts/install-deps.sh

build_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DRIGVISTA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

run_suite() {
  bash scripts/with-display.sh ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

build_suite build
run_suite build
# The Debian package of that build, unpacked and checked.
bash scripts/with-display.sh bash scripts/check-package.sh build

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

build_suite build-sanitize -DRIGVISTA_SANITIZE=ON -DRIGVISTA_BENCH=OFF
run_suite build-sanitize
