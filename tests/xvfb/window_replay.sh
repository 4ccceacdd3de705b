#!/usr/bin/env bash
# The real window under Xvfb: keys typed into it through the X test extension are recorded,
# the recording replays headless to the same state and the same picture.
# Usage: window_replay.sh SEAWARD DATA_DIR   (exit 77: skipped)
set -euo pipefail
seaward="$1"
data="$2"
reads="${SEAWARD_WINDOW_TEST_READS:-160}"

skip() {
  echo "skipped: $*"
  exit 77
}
for tool in Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done
for f in IMAGES.MVT MORVANTE.TXT; do
  # The build always packs them: their absence is a fault, not a reason to skip.
  [ -f "$data/$f" ] || { echo "no packed $data/$f" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

setup_dir() {
  mkdir -p "$1"
  cp "$data/IMAGES.MVT" "$data/MORVANTE.TXT" "$1/"
  printf '"TEST"\r\n\x1a' >"$1/DATA.TXT"
  # The main program the game hands over to when it is over.
  printf '#!/bin/sh\nexit 0\n' >"$1/MORVANTE"
  chmod +x "$1/MORVANTE"
}
setup_dir "$work/window"
setup_dir "$work/replay"

# A display of our own; Xvfb names a free one.
Xvfb -displayfd 3 -screen 0 1920x1280x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || skip "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# The desktop libraries (D-Bus, OpenGL drivers) keep allocations to the end, which a leak
# check would blame on the game; the headless replay keeps the check.
window_seaward() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$seaward" "$@"
}

# Scale 5 makes every page pixel a 5x6 block, so the window scales back to 320x200 exactly.
window_seaward --data-dir "$work/window" --mute --scale 5 --integer-scale --max-reads "$reads" \
  --record "$work/keys.txt" --state "$work/window.json" --screenshot "$work/window-page.png" \
  >"$work/window.log" 2>&1 &
game_pid=$!

window=""
for _ in $(seq 300); do
  window="$(xdotool search --onlyvisible --name '^Seaward' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null && break
  window=""
  sleep 0.1
done
[ -n "$window" ] || fail "no window appeared: $(cat "$work/window.log")"

# Stop the ship, turn and fire (a ship kept still lives longest); keys the game ignores (lower
# case, cursor keys) change nothing, and cursor keys type nothing.
# Keys typed while the first screen is built are lost, as they always were; most come later.
sleep 1.5
for keys in S 4 space 6 s Left space 4 6 q; do
  xdotool key --delay 0 "$keys"
  sleep 0.15
done

# The run stops after its readings and keeps the last picture up; a game that ends sooner
# hands over to the main program and the window closes.
stopped=""
for _ in $(seq 600); do
  stopped="$(xdotool search --name 'stopped' 2>/dev/null | head -1 || true)"
  [ -n "$stopped" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$stopped" ]; then
  import -window "$window" "$work/window-shot.png"
  xdotool key Escape
fi
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the window run ended with status $status: $(cat "$work/window.log")"

"$seaward" --headless --data-dir "$work/replay" --keys "$work/keys.txt" --max-reads "$reads" \
  --state "$work/replay.json" --screenshot "$work/replay.png"

# The hand-over names the main program in each run's own folder.
state_of() { sed "s|$work/[a-z]*/|DIR/|g" "$1"; }
[ "$(state_of "$work/window.json")" = "$(state_of "$work/replay.json")" ] ||
  fail "the replay reached another state: $(cat "$work/window.json") vs $(cat "$work/replay.json")"
same_picture() {
  local differing
  differing="$(compare -metric AE "$1" "$2" null: 2>&1 || true)"
  [ "$differing" = "0" ] || fail "$differing pixels of $3 differ from the replay's picture"
}
same_picture "$work/window-page.png" "$work/replay.png" "the window's last page"
# The recording played back in the window reaches the same end as well.
setup_dir "$work/rewatch"
window_seaward --data-dir "$work/rewatch" --mute --scale 1 --keys "$work/keys.txt" --max-reads "$reads" \
  --state "$work/rewatch.json" >"$work/rewatch.log" 2>&1 &
game_pid=$!
if [ -n "$stopped" ]; then
  for _ in $(seq 600); do
    rewatch="$(xdotool search --name 'stopped' 2>/dev/null | head -1 || true)"
    [ -n "$rewatch" ] && break
    sleep 0.1
  done
  [ -n "$rewatch" ] || fail "the recording did not play to its end in the window"
  xdotool windowfocus --sync "$rewatch" && xdotool key Escape
fi
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the recording played in the window ended with status $status"
[ "$(state_of "$work/rewatch.json")" = "$(state_of "$work/replay.json")" ] ||
  fail "the recording played in the window reached another state: $(cat "$work/rewatch.json")"

if [ -n "$stopped" ]; then
  grep -Eq '^[0-9]+ ' "$work/keys.txt" || fail "nothing typed reached the recording"
  convert "$work/window-shot.png" -filter point -resize '320x200!' "$work/window-320.png"
  same_picture "$work/window-320.png" "$work/replay.png" "the window as shown"
  echo "the window session of $(grep -c '^[0-9]' "$work/keys.txt") events replayed exactly: $(cat "$work/replay.json")"
else
  echo "the game ended before $reads readings; its end replayed exactly: $(cat "$work/replay.json")"
fi
