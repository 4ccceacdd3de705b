#!/usr/bin/env bash
# A game whose end cannot be written (its folder allows no writing; as root also a full
# disk) ends on a screen that says so, what was kept where and what to do; the replay goes
# beside the settings, and the run still ends with status 1 and the reason on standard error.
# Usage: window_unsaved.sh SEAWARD DATA_DIR CAPTURE_CHECK   (exit 77: skipped)
set -euo pipefail
# shellcheck source=../support/window_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/window_session.sh"
start_window_test "$1" "$2" "$3" Xvfb xdotool import
chmod 755 "$work"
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

# play_unsaved NAME GAME...: GAME (the game, or what runs it as the player) plays in
# $work/NAME, logging to $work/NAME.log; Q gives the game up, its end written or not, and
# the window says it was not saved.
play_unsaved() {
  local name="$1"
  shift
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" --data-dir "$work/$name" --mute \
    --scale 4 --no-start-card >"$work/$name.log" 2>&1 &
  game_pid=$!
  focus_window '^Seaward' "$work/$name.log"
  for _ in $(seq 40); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = Seaward ] || break
    xdotool key --delay 0 Q
    sleep 0.25
  done
  title_is "Seaward (not saved: Escape or close to quit)" 30
}
# quit_unsaved NAME REASON: Escape leaves the screen; the run fails and its log gives REASON.
quit_unsaved() {
  xdotool key --delay 0 Escape
  game_ends 1 "$1: the run"
  grep -q "$2" "$work/$1.log" || fail "$1: no \"$2\" said: $(cat "$work/$1.log")"
}

play_unsaved play "${as_player[@]}" env HOME="$HOME" XDG_CONFIG_HOME="$XDG_CONFIG_HOME" \
  XDG_DATA_HOME="$XDG_DATA_HOME" "$seaward"
import -window "$window" "$work/unsaved.png"
${SEAWARD_CAPTURES:+cp "$work/unsaved.png" "$SEAWARD_CAPTURES/window-unsaved.png"}
kept="$(find "$XDG_CONFIG_HOME/seaward/replays" -name 'seaward-*-score-*-level-*.txt' 2>/dev/null | head -1)"
[ -n "$kept" ] || fail "the replay was not kept beside the settings: $(cat "$work/play.log")"
grep -q "the replay is kept in $kept" "$work/play.log" || fail "no line says where: $(cat "$work/play.log")"
# The screen stays until the player is done with it.
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "the window did not stay: $(cat "$work/play.log")"
quit_unsaved play "DATA.TXT: cannot be written"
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
play_unsaved full "$seaward"
${SEAWARD_CAPTURES:+import -window "$window" "$SEAWARD_CAPTURES/window-disk-full.png"}
find "$XDG_CONFIG_HOME/seaward/replays" -name 'seaward-*.txt' | grep -q . ||
  fail "the full disk's replay was not kept beside the settings: $(cat "$work/full.log")"
quit_unsaved full "No space left on device"
echo "a full disk's game was shown too"
