#!/usr/bin/env bash
# A game whose end cannot be written (its folder allows no writing; as root also a full
# disk) ends on a screen that says so, what was kept where and what to do; the replay goes
# beside the settings, and the run still ends with status 1 and the reason on standard error.
# Usage: window_unsaved.sh SEAWARD DATA_DIR CAPTURE_CHECK   (exit 77: skipped)
set -euo pipefail
seaward="$1"
data="$2"
check="$3"

work="$(mktemp -d)"
chmod 755 "$work"
# shellcheck source=../support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
need_tools Xvfb xdotool import
# shellcheck source=../support/window_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/window_session.sh"
start_xvfb 1280x1024

# Root writes anywhere: the player is nobody, playing a copy of the game it can reach.
as_player=()
if [ "$(id -u)" = 0 ]; then
  getent passwd nobody >/dev/null || skip "no user nobody"
  command -v setpriv >/dev/null || skip "no setpriv"
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  # The game hands a window over to the window program beside it.
  mkdir "$work/bin"
  cp "$seaward" "$work/bin/"
  [ -x "$(dirname "$seaward")/seaward-window" ] && cp "$(dirname "$seaward")/seaward-window" "$work/bin/"
  seaward="$work/bin/$(basename "$seaward")"
fi
setup_dir "$work/play"
mkdir -p "$HOME"
[ "${#as_player[@]}" = 0 ] || chown -R nobody:nogroup "$HOME" "$work/play"
chmod 555 "$work/play"

ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "${as_player[@]}" \
  env HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" XDG_DATA_HOME="$XDG_DATA_HOME" \
  "$seaward" --data-dir "$work/play" --mute --scale 4 --no-start-card >"$work/game.log" 2>&1 &
game_pid=$!
focus_window '^Seaward' "$work/game.log"
# Q gives the game up: its end is written, or not.
for _ in $(seq 40); do
  [ "$(xdotool getwindowname "$window" 2>/dev/null)" = Seaward ] || break
  xdotool key --delay 0 Q
  sleep 0.25
done
title_is "Seaward (not saved: Escape or close to quit)" 30
import -window "$window" "$work/unsaved.png"
${SEAWARD_CAPTURES:+cp "$work/unsaved.png" "$SEAWARD_CAPTURES/window-unsaved.png"}
kept="$(find "$XDG_CONFIG_HOME/seaward/replays" -name 'seaward-*-score-*-level-*.txt' 2>/dev/null | head -1)"
[ -n "$kept" ] || fail "the replay was not kept beside the settings: $(cat "$work/game.log")"
grep -q "the replay is kept in $kept" "$work/game.log" || fail "no line says where: $(cat "$work/game.log")"
# The screen stays until the player is done with it.
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the window did not stay: $(cat "$work/game.log")"
xdotool key --delay 0 Escape
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 1 ] || fail "the run ended with status $status, not 1"
grep -q "DATA.TXT: cannot be written" "$work/game.log" || fail "no reason given: $(cat "$work/game.log")"
chmod 755 "$work/play"
echo "the unsaved game was shown, its replay kept in $kept"

# A full disk, where root may mount one of its own: the same screen, the disk named.
[ "$(id -u)" = 0 ] || exit 0
mkdir "$work/full"
mount -t tmpfs -o size=128k tmpfs "$work/full" 2>/dev/null || { echo "no tmpfs to fill: full disk not tried"; exit 0; }
trap 'umount "$work/full" 2>/dev/null || true; xvfb_cleanup' EXIT
setup_dir "$work/full"
dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true
rm -rf "$XDG_CONFIG_HOME/seaward/replays"
# Root plays now, in a home of its own: root keeps nothing in a home of nobody's.
chown -R root:root "$HOME"
window_seaward --data-dir "$work/full" --mute --scale 4 --no-start-card >"$work/full.log" 2>&1 &
game_pid=$!
focus_window '^Seaward' "$work/full.log"
for _ in $(seq 40); do
  [ "$(xdotool getwindowname "$window" 2>/dev/null)" = Seaward ] || break
  xdotool key --delay 0 Q
  sleep 0.25
done
title_is "Seaward (not saved: Escape or close to quit)" 30
${SEAWARD_CAPTURES:+import -window "$window" "$SEAWARD_CAPTURES/window-disk-full.png"}
find "$XDG_CONFIG_HOME/seaward/replays" -name 'seaward-*.txt' | grep -q . ||
  fail "the full disk's replay was not kept beside the settings: $(cat "$work/full.log")"
xdotool key --delay 0 Escape
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 1 ] || fail "the full disk's run ended with status $status, not 1"
grep -q "No space left on device" "$work/full.log" || fail "the full disk is not named: $(cat "$work/full.log")"
echo "a full disk's game was shown too"

