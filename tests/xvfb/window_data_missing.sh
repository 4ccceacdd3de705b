#!/usr/bin/env bash
# An installed game whose data is gone, started from the desktop's menu (no --data-dir, no
# data in the current folder): a window names the installation's folder and the package to
# install again, and the game ends with status 1 once it is read.
# Usage: window_data_missing.sh SEAWARD   (exit 77: skipped)
set -euo pipefail
seaward="$1"

work="$(mktemp -d)"
# shellcheck source=../support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
need_tools Xvfb xdotool xwininfo import
start_xvfb 1280x1024

# The binaries as a package lays them out, with no share/seaward beside them.
mkdir -p "$work/bin" "$work/desktop"
cp "$seaward" "$work/bin/"
[ -x "$(dirname "$seaward")/seaward-window" ] && cp "$(dirname "$seaward")/seaward-window" "$work/bin/"
(cd "$work/desktop" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  exec "$work/bin/$(basename "$seaward")" >"$work/game.log" 2>&1) &
game_pid=$!
box=""
for _ in $(seq 100); do
  box="$(xwininfo -root -tree | awk '/"Seaward cannot start"/ {print $1; exit}')"
  [ -n "$box" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$box" ] || fail "no window said why the game cannot start: $(cat "$work/game.log")"
import -window "$box" "$work/missing.png"
${SEAWARD_CAPTURES:+cp "$work/missing.png" "$SEAWARD_CAPTURES/window-data-missing.png"}
grep -qF "$work/share/seaward should hold IMAGES.MVT" "$work/game.log" ||
  fail "the installation's folder is not named: $(cat "$work/game.log")"
grep -q "reinstall seaward" "$work/game.log" || fail "the package is not named: $(cat "$work/game.log")"
# It stays until it is answered.
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the window went before it was read"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --delay 0 Return
game_ends 1 "the game"
echo "the missing data was named in a window: $(head -1 "$work/game.log")"
