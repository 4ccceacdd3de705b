#!/usr/bin/env bash
# A game in the window in which nothing is pressed ends on its own and is kept in replays/;
# the replay ends with the reading the game ended at, and the headless host plays it to the
# same end, as --replay does in the window.
# Usage: window_left_alone.sh SEAWARD DATA_DIR CAPTURE_CHECK   (exit 77: skipped)
set -euo pipefail
# shellcheck source=../support/window_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/window_session.sh"
start_window_test "$1" "$2" "$3" Xvfb xdotool
start_xvfb 1280x1024

setup_dir "$work/alone"
window_seaward --data-dir "$work/alone" --mute --no-start-card --speed 8 \
  --state "$work/window.json" >"$work/alone.log" 2>&1 &
game_pid=$!
for _ in $(seq 600); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
game_ends 0 "the game" "$work/alone.log"
replay="$(find "$work/alone/replays" -name 'seaward-*.txt' | head -1)"
[ -n "$replay" ] || fail "the game left alone was not kept: $(ls -R "$work/alone")"
grep -q '^[0-9]* end$' "$replay" || fail "the replay does not say where the game ended: $(cat "$replay")"
grep -v '^#' "$replay" | grep -qv ' end$' && fail "a key reached a game nobody touched: $(cat "$replay")"

# Headless, the replay plays the game to its end, not zero readings.
setup_dir "$work/headless"
"$seaward" --headless --data-dir "$work/headless" --keys "$replay" --state "$work/headless.json" ||
  fail "the headless run of the replay failed"
grep -q '"outcome":"handed-over"' "$work/headless.json" ||
  fail "the replay did not play the game: $(cat "$work/headless.json")"
same() { sed "s|$work/[a-z]*/|DIR/|g" "$1"; }
[ "$(same "$work/window.json")" = "$(same "$work/headless.json")" ] ||
  fail "the window's game and its replay differ: $(cat "$work/window.json") vs $(cat "$work/headless.json")"

# And in the window, under REPLAY, to the same state.
window_seaward --data-dir "$work/headless" --mute --speed 8 --replay "$replay" \
  --state "$work/watched.json" >"$work/watch.log" 2>&1 &
game_pid=$!
focus_window '^Seaward \(replay' "$work/watch.log"
title_is "Seaward (replay over: press a key)" 60
xdotool key --delay 0 x
wait "$game_pid" || fail "the replay in the window failed: $(cat "$work/watch.log")"
game_pid=""
grep -q "\"keyReads\":$(sed -n 's/.*"keyReads":\([0-9]*\).*/\1/p' "$work/headless.json")," \
  "$work/watched.json" || fail "the window's replay ended elsewhere: $(cat "$work/watched.json")"
echo "a game left alone for $(sed -n 's/ end$//p' "$replay") readings replays headless and in the window"
