#!/usr/bin/env bash
# Builds the Debian package of a configured build tree, unpacks it into a temporary root and checks
# what was unpacked: lintian finds no errors, nothing refers to the source or build tree, the
# programs print their version and help (also when installed under another prefix), the manual pages render and name every option, the
# desktop entry validates, and the unpacked program, started with nothing of the build tree, opens
# the host list with no host text and streams from the unpacked simulated host.
# Needs an X display (scripts/with-display.sh gives one).
# Usage: scripts/check-package.sh <build dir>
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
: "${DISPLAY:?check-package.sh needs an X display}"

fail() { echo "check-package.sh: $*" >&2; exit 1; }

# Polls a command every tenth of a second until it succeeds; fails with the description after
# the given number of seconds.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$what did not happen within $seconds seconds"
    sleep 0.1
  done
}

# The version text of the program names the package's version.
check_version() {
  local printed
  printed=$("$1" -v)
  grep -qx "Release $version" <<<"$printed" || fail "$1 -v does not print Release $version"
}

work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT

# The package.
rm -f "$build"/rigvista_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/rigvista_*_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single rigvista package"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
lintian --fail-on error "$deb" || fail "lintian reports errors"
root=$work/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin
man=$root/usr/share/man/man1
for path in "$source_dir" "$build"; do
  if grep -rlF "$path" "$root"; then
    fail "the files above refer to $path"
  fi
done

# The install step alone, under another prefix and a staging root.
DESTDIR=$work/staged cmake --install "$build" --prefix /opt/rigvista >/dev/null
staged=$work/staged/opt/rigvista
for file in bin/rigvista bin/rigvista-simhost share/man/man1/rigvista.1.gz share/applications/rigvista.desktop; do
  [ -e "$staged/$file" ] || fail "cmake --install with a prefix and DESTDIR put no $file"
done
check_version "$staged/bin/rigvista"

# The programs.
check_version "$bin/rigvista"
bash "$source_dir/scripts/check-man-pages.sh" "$man"/rigvista.1.gz "$man"/rigvista-simhost.1.gz
"$bin/rigvista" -h | bash "$source_dir/scripts/check-man-options.sh" "$man/rigvista.1.gz"
"$bin/rigvista-simhost" --help | bash "$source_dir/scripts/check-man-options.sh" "$man/rigvista-simhost.1.gz"
entry=$root/usr/share/applications/rigvista.desktop
desktop-file-validate "$entry"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$bin/$exec_program" ] || fail "the desktop entry starts $exec_program, which the package lacks"
icon=$(sed -n 's/^Icon=//p' "$entry")
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  kind=$(file -b "$root/usr/share/icons/hicolor/$size/apps/$icon.png")
  [[ $kind == "PNG image data, ${size/x/ x }, "* ]] || fail "no $size icon $icon: $kind"
done

# The unpacked programs, run from a directory of their own with a fresh workspace and a PATH that
# holds nothing of the build tree.
export ORVIK_DIR=$work/orvik ORVIK_DATA_DIR=$work/workspace
unset ZEL_DIR ZEL_DATA_DIR VQ_DIR VQ_DATA_DIR VESK_CONFIG_DIR VESK_VOLUME_DIR
mkdir -p "$ORVIK_DIR" "$ORVIK_DATA_DIR/default"
cd "$work"
export PATH=/usr/bin:/bin

# Started as its desktop entry starts it, with no host text: the host list opens.
"$bin/$exec_program" >"$work/menu.out" 2>"$work/menu.err" &
pids+=($!)
host_list_open() { [[ $(xwininfo -root -tree) == *'"hostListDialog_popup" "Rigvista"'* ]]; }
wait_for 60 "the host list of the program started with no host text" host_list_open
kill "${pids[-1]}"

"$bin/rigvista-simhost" --port 0 --cameras 4 --log "$work/simhost.log" >"$work/simhost.out" 2>"$work/simhost.err" &
pids+=($!)
listening() { grep -q '^simhost: host 1 listening on 127\.0\.0\.1:[0-9]*$' "$work/simhost.out"; }
wait_for 10 "the simulated host listening" listening
port=$(sed -n 's/^simhost: host 1 listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/simhost.out")
"$bin/rigvista" "127.0.0.1:$port" >"$work/rigvista.out" 2>"$work/rigvista.err" &
rigvista=$!
pids+=("$rigvista")
streaming() { grep -q ' realtime ' "$work/simhost.log" 2>/dev/null; }
wait_for 60 "the realtime stream of the unpacked program" streaming
kill -0 "$rigvista" 2>/dev/null || fail "rigvista ended while streaming: $(cat "$work/rigvista.err")"
grep -q "client 127.0.0.1:[0-9]* connected" "$work/simhost.err" || fail "the simulated host logged no client"
echo "package checked: $(basename "$deb")"
