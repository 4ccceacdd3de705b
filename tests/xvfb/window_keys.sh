#!/usr/bin/env bash
# The window's own keys under Xvfb, in a home of the test's own: a key pressed as the window
# opens answers the start card; F4, F5 and F6 show a notice and are kept in the settings file,
# which the next start reads; F11 carries into the next game. A game played to its end in
# the window is kept in replays/, and --replay plays it under REPLAY to the same state as
# the headless host, writing none of DATA.TXT, CHK.GME and SCORES.TXT.
# Usage: window_keys.sh SEAWARD DATA_DIR CAPTURE_CHECK   (exit 77: skipped)
set -euo pipefail
# shellcheck source=../support/window_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/window_session.sh"
start_window_test "$1" "$2" "$3" Xvfb xdotool import convert compare sha256sum

start_xvfb 1920x1280
settings="$XDG_CONFIG_HOME/seaward/settings.ini"

geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
# Waits a while for the window to be $1.
geometry_is() {
  for _ in $(seq 100); do
    [ "$(geometry)" = "$1" ] && return 0
    sleep 0.05
  done
  return 1
}
# The first section that names it: [keys] names the keys of the same settings.
setting() { sed -n "s/^$1 = //p" "$settings" | head -1; }
# Ends a run held at its last picture (or already over) and checks its status.
finish() {
  for _ in $(seq 600); do
    [ -n "$(xdotool search --name "$1" 2>/dev/null | head -1 || true)" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  xdotool key Escape 2>/dev/null || true
  game_ends 0 "the run" "$2"
}

# Starts the window on a folder of its own, work/NAME, with the options given, and takes the
# focus; its output goes to work/NAME.log.
start_window() {
  local name="$1"
  shift
  setup_dir "$work/$name"
  window_seaward --data-dir "$work/$name" "$@" >"$work/$name.log" 2>&1 &
  game_pid=$!
  focus_window '^Seaward' "$work/$name.log"
}

# 1. The card is up from the first picture; a key pressed while the game starts (a quarter of
# the pace makes the start last) answers it and does not reach the game.
start_window early --mute --scale 5 --integer-scale --speed 0.25 --max-reads 40 \
  --record "$work/early-keys.txt"
# The card is drawn with the first picture, at once.
for try in $(seq 40); do
  import -window "$window" "$work/opening.png"
  "$check" runs "$work/opening.png" "$work/opening-320.png" >/dev/null 2>&1 &&
    "$check" overlay card "$work/opening-320.png" 2>/dev/null && break
  [ "$try" = 40 ] && fail "the card did not show as the window opened"
  sleep 0.05
done
xdotool key --delay 0 8
sleep 2
capture early none
"$check" overlay card "$work/early-320.png" 2>/dev/null && fail "the key pressed at the start was lost"
finish stopped "$work/early.log"
grep -Eq ' 8$' "$work/early-keys.txt" && fail "the key that answered the card reached the game"

start_window first --mute --scale 5 --no-integer-scale --max-reads 300 \
  --record "$work/first-keys.txt"
xdotool key --delay 0 8
# F4, F5 and F6 change the volume, the screen effects and the integer scaling, each with a
# notice over the picture, and each is written at once. F6 turns on what the command line
# turned off: the change is the player's and is kept.
xdotool key --delay 0 F4
capture_soon volume notice "volume 70 (sound off)"
xdotool key --delay 0 F5
xdotool key --delay 0 F6
for _ in $(seq 50); do [ "$(setting integer-scale)" = yes ] && break; sleep 0.1; done
[ "$(setting volume)" = 70 ] || fail "F4 was not kept: $(cat "$settings")"
[ "$(setting screen-effects)" = yes ] || fail "F5 was not kept: $(cat "$settings")"
[ "$(setting integer-scale)" = yes ] || fail "F6 was not kept: $(cat "$settings")"
[ "$(setting mute)" = no ] || fail "--mute, for one run, was written: $(cat "$settings")"
finish stopped "$work/first.log"
[ "$(setting width)" = 1600 ] && [ "$(setting height)" = 1200 ] ||
  fail "the window's size was not kept: $(cat "$settings")"

# 2. The next start reads them: F5 turns the effects off again, F4 goes on from 70 and stops
# at 100, F3 at 0. F11 makes it fullscreen, which the next game keeps.
start_window second --mute --max-reads 300
geometry_is 1600x1200 || fail "the second start opened at $(geometry), not the size kept"
xdotool key --delay 0 x
xdotool key --delay 0 F5
capture_soon plain notice "screen effects off"
xdotool key --delay 0 F4
capture_soon louder notice "volume 80 (sound off)"
# The volume stops at both ends, however often its keys are pressed.
xdotool key --delay 0 F4 F4 F4
capture_soon loudest notice "volume 100 (sound off)"
xdotool key --delay 0 F3 F3 F3 F3 F3 F3 F3 F3 F3 F3 F3
capture_soon silent notice "volume 0 (sound off)"
[ "$(setting screen-effects)" = no ] || fail "the second start did not read the effects kept"
xdotool key --delay 0 F11
for _ in $(seq 50); do [ "$(setting fullscreen)" = yes ] && break; sleep 0.1; done
[ "$(setting fullscreen)" = yes ] || fail "F11 was not kept: $(cat "$settings")"
finish stopped "$work/second.log"
[ "$(setting width)" = 1600 ] || fail "fullscreen was kept as the window's size: $(cat "$settings")"

start_window third --mute --max-reads 300
geometry_is 1920x1280 || fail "the next game opened at $(geometry), not fullscreen"
xdotool key --delay 0 x
xdotool key --delay 0 alt+Return
geometry_is 1600x1200 || fail "leaving fullscreen gave $(geometry), not the size kept"
finish stopped "$work/third.log"

# 3. A game played a while and given up is kept in replays/ with its score and level.
start_window played --mute
xdotool key --delay 0 x
for keys in 6 space 2 space S 4 8 space S; do
  xdotool key --delay 0 "$keys"
  sleep 0.3
done
press_until_gone Q
game_ends 0 "the game" "$work/played.log"
replay="$(find "$work/played/replays" -name 'seaward-*-score-*-level-*.txt' | head -1)"
[ -n "$replay" ] || fail "the game was not kept in replays/: $(ls -R "$work/played")"

# 4. Watched under REPLAY to the end, it reaches the headless host's state and leaves the
# hand-over and the scores as they were.
setup_dir "$work/watch"
printf 'kept\r\n' >"$work/watch/SCORES.TXT"
printf 'kept' >"$work/watch/CHK.GME"
before="$(cd "$work/watch" && sha256sum DATA.TXT CHK.GME SCORES.TXT)"
window_seaward --data-dir "$work/watch" --mute --scale 5 --integer-scale --replay "$replay" \
  --state "$work/watch.json" >"$work/watch.log" 2>&1 &
game_pid=$!
focus_window '^Seaward \(replay' "$work/watch.log"
capture_soon replay replay
# Pause holds it; any other key would end it.
xdotool key --delay 0 Escape
title_is "Seaward (paused)"
xdotool key --delay 0 Escape
title_is "Seaward (replay: any key ends it)"
# The game plays at its own pace, as long as it was played.
title_is "Seaward (replay over: press a key)" 120
capture replay-over replay
xdotool key --delay 0 x
game_ends 0 "the replay" "$work/watch.log"
after="$(cd "$work/watch" && sha256sum DATA.TXT CHK.GME SCORES.TXT)"
[ "$before" = "$after" ] || fail "the replay wrote the game's files: $after"
[ ! -e "$work/watch/replays" ] || fail "the replay was kept as a game"
setup_dir "$work/headless"
"$seaward" --headless --data-dir "$work/headless" --keys "$replay" --state "$work/headless.json"
state_of() { sed "s|$work/[a-z]*/|DIR/|g" "$1"; }
[ "$(state_of "$work/watch.json")" = "$(state_of "$work/headless.json")" ] ||
  fail "the replay reached another state: $(cat "$work/watch.json") vs $(cat "$work/headless.json")"
grep -q "\"outcome\":\"handed-over\"" "$work/headless.json" || fail "the recorded game did not end"
echo "settings kept across starts; the replay of $(grep -c '^[0-9]' "$replay") events ended as headless: $(cat "$work/watch.json")"

# 5. A damaged settings file is named with its line; the game opens with the defaults (the
# desktop's fit, not the scale 3 the file names) and leaves the file as it is.
printf '[window]\nscale = 3\nfullscreen = perhaps\n' >"$settings"
damaged="$(cat "$settings")"
setup_dir "$work/damaged"
window_seaward --data-dir "$work/damaged" --mute --no-start-card --max-reads 40 \
  >"$work/damaged.log" 2>&1 &
game_pid=$!
focus_window '^Seaward' "$work/damaged.log"
geometry_is 1280x960 || fail "a damaged file opened the window at $(geometry), not the defaults"
finish stopped "$work/damaged.log"
grep -q "$settings line 3: fullscreen must be yes or no" "$work/damaged.log" ||
  fail "the damaged file was not named with its line: $(cat "$work/damaged.log")"
[ "$(cat "$settings")" = "$damaged" ] || fail "the damaged file was written over: $(cat "$settings")"
echo "a damaged settings file was named and left alone"
