#!/usr/bin/env bash
# The real window under Xvfb: it opens with the start card, whose key does not reach the game;
# Pause, Esc and P show PAUSED; F12 saves in the pictures folder; F11 fills the screen with no window manager and Alt+Enter comes back;
# every capture is whole-pixel blocks; keys typed into it through the X test extension are
# recorded, and the recording replays headless to the same state and the same picture. The
# demo ends at a key and a real game follows from start-up.
# Usage: window_replay.sh SEAWARD DATA_DIR CAPTURE_CHECK   (exit 77: skipped)
set -euo pipefail
# shellcheck source=../support/window_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/window_session.sh"
start_window_test "$1" "$2" "$3" Xvfb xdotool import convert compare
reads="${SEAWARD_WINDOW_TEST_READS:-160}"

setup_dir "$work/window"
setup_dir "$work/replay"
setup_dir "$work/demo"

start_xvfb 1920x1280
# The desktop names the pictures folder: F12 saves in Seaward there.
mkdir -p "$XDG_CONFIG_HOME"
printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"

# Scale 5 makes every page pixel a 5x6 block, so the window scales back to 320x200 exactly.
window_seaward --data-dir "$work/window" --mute --scale 5 --integer-scale --max-reads "$reads" \
  --record "$work/keys.txt" --state "$work/window.json" --screenshot "$work/window-page.png" \
  >"$work/window.log" 2>&1 &
game_pid=$!

focus_window '^Seaward' "$work/window.log"

# The game waits at its first reading under the start card. The key that ends the wait is
# one the session types nowhere else: if it reached the game, the recording or the replay
# would show it.
sleep 1.5
capture card card
xdotool key --delay 0 8
sleep 0.5
capture played none
"$check" overlay card "$work/played-320.png" 2>/dev/null && fail "the card stayed after a key"

# Pause freezes the game under PAUSED, with the clock stopped; Pause again goes on.
xdotool key --delay 0 Pause
title_is "Seaward (paused)"
sleep 0.3
capture paused paused
sleep 0.5
capture still-paused paused
[ "$(compare -metric AE "$work/paused-320.png" "$work/still-paused-320.png" null: 2>&1 || true)" = 0 ] ||
  fail "the game moved on while paused"
xdotool key --delay 0 Pause
title_is "Seaward"
# Esc and P pause as Pause does, and any of them goes on; P reaches the game neither time.
xdotool key --delay 0 Escape
title_is "Seaward (paused)"
xdotool key --delay 0 P
title_is "Seaward"
xdotool key --delay 0 p
title_is "Seaward (paused)"
xdotool key --delay 0 Escape
title_is "Seaward"
# Losing the focus pauses the same way, and the focus coming back goes on.
root="$(xdotool search --maxdepth 0 --name '' | head -1)"
xdotool windowfocus "$root"
title_is "Seaward (paused)"
sleep 0.3
capture unfocused paused
xdotool windowfocus --sync "$window"
title_is "Seaward"
# A pause of the player's own outlasts the focus going and coming back.
xdotool key --delay 0 Pause
title_is "Seaward (paused)"
xdotool windowfocus "$root"
sleep 0.3
xdotool windowfocus --sync "$window"
sleep 0.5
[ "$(xdotool getwindowname "$window")" = "Seaward (paused)" ] || fail "the focus coming back ended the player's pause"
xdotool key --delay 0 Pause
title_is "Seaward"

# F12 saves the picture as the player sees it, 4:3 in 5x6 blocks, named with the date and time.
xdotool key --delay 0 F12
shot=""
for _ in $(seq 50); do
  # The game names the file once it is written.
  shot="$(sed -n 's/^seaward: screenshot //p' "$work/window.log" | head -1)"
  [ -n "$shot" ] && break
  sleep 0.1
done
[[ "$(basename "$shot")" =~ ^seaward-[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}\.png$ ]] ||
  fail "F12 saved no screenshot named with the date and time: '$shot'"
[ "$(dirname "$shot")" = "$HOME/Bilder/Seaward" ] || fail "F12 saved $shot, not in the pictures folder"
[ -z "$(find "$work/window" -name '*.png')" ] || fail "F12 saved among the game's files"
[ "$("$check" runs "$shot" "$work/f12-320.png")" = "5 6" ] || fail "F12's screenshot is not 5x6 blocks"

# No window manager runs here: F11 fills the screen all the same, Alt+Enter comes back.
geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
xdotool key --delay 0 F11
sleep 0.5
[ "$(geometry)" = "1920x1280" ] || fail "F11 made the window $(geometry), not the screen"
xdotool key --delay 0 alt+Return
sleep 0.5
[ "$(geometry)" = "1600x1200" ] || fail "Alt+Enter left the window $(geometry)"

# Stop the ship, turn and fire (a ship kept still lives longest); keys the game ignores (lower
# case, Page Down) change nothing; the arrow keys steer.
for keys in S 4 space 6 s Next space Left 6 q; do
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
  capture window-shot none
  xdotool key Escape
fi
game_ends 0 "the window run" "$work/window.log"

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
game_ends 0 "the recording played in the window"
[ "$(state_of "$work/rewatch.json")" = "$(state_of "$work/replay.json")" ] ||
  fail "the recording played in the window reached another state: $(cat "$work/rewatch.json")"

# However the game ended, the window's keys never reached it.
grep -q ' 8$' "$work/keys.txt" && fail "the key that ended the start card reached the game"
grep -Eq ' [Pp]$' "$work/keys.txt" && fail "the pause key reached the game"
if [ -n "$stopped" ]; then
  grep -Eq '^[0-9]+ ' "$work/keys.txt" || fail "nothing typed reached the recording"
  same_picture "$work/window-shot-320.png" "$work/replay.png" "the window as shown"
  echo "the window session of $(grep -c '^[0-9]' "$work/keys.txt") events replayed exactly: $(cat "$work/replay.json")"
else
  echo "the game ended before $reads readings; its end replayed exactly: $(cat "$work/replay.json")"
fi

# The demo: the autopilot plays under DEMO until a key; then a real game starts from start-up
# with its card, and only its keys are recorded.
window_seaward --data-dir "$work/demo" --mute --scale 5 --integer-scale --autopilot --max-reads 40 \
  --record "$work/demo-keys.txt" --state "$work/demo.json" >"$work/demo.log" 2>&1 &
game_pid=$!
focus_window '^Seaward \(demo' "$work/demo.log"
sleep 1.5
capture demo demo
xdotool key --delay 0 x
title_is "Seaward"
sleep 1
capture after-demo card
xdotool key --delay 0 S
for _ in $(seq 600); do
  [ -n "$(xdotool search --name 'stopped' 2>/dev/null | head -1 || true)" ] && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
xdotool key Escape || true
game_ends 0 "the demo's game" "$work/demo.log"
[ ! -e "$work/demo/CHK.GME" ] || fail "the demo wrote the hand-over"
setup_dir "$work/demo-replay"
"$seaward" --headless --data-dir "$work/demo-replay" --keys "$work/demo-keys.txt" --max-reads 40 \
  --state "$work/demo-replay.json"
[ "$(state_of "$work/demo.json")" = "$(state_of "$work/demo-replay.json")" ] ||
  fail "the game after the demo replayed to another state: $(cat "$work/demo.json")"
echo "the demo ended at a key and the game after it replayed exactly: $(cat "$work/demo.json")"
