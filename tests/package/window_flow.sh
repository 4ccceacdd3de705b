#!/usr/bin/env bash
# The package as a player gets it, on a desktop (Xvfb): started from an empty folder the game
# opens its window; F11 makes it fullscreen; Q gives the result screen's window, fullscreen
# too; Enter plays again in a new game window, fullscreen, with the same options, and Esc on
# the second result quits. A game started fullscreen and left windowed hands over windowed.
# Usage: window_flow.sh BUILD_DIR SOURCE_DIR   (exit 77: skipped)
set -euo pipefail
build="$1"
source_dir="$2"
work=""
# shellcheck source=../support/xvfb.sh
. "$source_dir/tests/support/xvfb.sh"
need_tools Xvfb xdotool import convert
# shellcheck source=unpacked.sh
. "$source_dir/tests/package/unpacked.sh"
start_xvfb 1280x1024

# The window named by the pattern, focused; fails when none shows within 30 s.
window_named() {
  local id=""
  for _ in $(seq 300); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null && break
    id=""
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended before $2 showed: $(cat "$work/game.log")"
    sleep 0.1
  done
  [ -n "$id" ] || fail "no $2 appeared: $(cat "$work/game.log")"
  echo "$id"
}
# The game reads keys only once its first screen is built; Q is typed until it ends the game.
quit_game() {
  for _ in $(seq 50); do
    xdotool windowfocus --sync "$1" 2>/dev/null && xdotool key Q 2>/dev/null || true
    sleep 0.3
    xdotool search --onlyvisible --name 'game over' >/dev/null 2>&1 && return 0
  done
  fail "Q did not end the game"
}
geometry() { xdotool getwindowgeometry "$1" | awk '/Geometry/ {print $2}'; }
# Waits a while for window $1 to be $2 in size; fails saying $3 and the size it is.
geometry_becomes() {
  for _ in $(seq 50); do [ "$(geometry "$1")" = "$2" ] && return 0; sleep 0.1; done
  fail "$3 $(geometry "$1")"
}
# The unpacked game with these options; its output in game.log.
start_game() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$game" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
}
# Esc on the result screen ends the program, and well.
quit_result() {
  xdotool key Escape
  game_ends 0 "Esc on the result screen" "$work/game.log"
}

cd "$work/empty"
start_game --mute --scale 2
first="$(window_named '^Seaward$' 'game window')"
[ -f "$folder/DATA.TXT" ] && [ -L "$folder/MORVANTE" ] || fail "the player's folder was not laid out"
# F11 in the game: the result screen and the next game are fullscreen too.
xdotool key --delay 0 F11
geometry_becomes "$first" 1280x1024 "F11 made the game, not the screen,"
quit_game "$first"
result="$(window_named 'game over' 'result window')"
sleep 0.3
[ "$(geometry "$result")" = 1280x1024 ] || fail "the result screen opened at $(geometry "$result"), not fullscreen"
# The result screen shows in the game's colours: colour 0 as the sea's blue (below the black
# band above a 4:3 picture on the 5:4 screen).
corner=""
for _ in $(seq 50); do
  import -window "$result" "$work/result.png" 2>/dev/null || true
  corner="$(convert "$work/result.png" -format '%[pixel:p{4,40}]' info: 2>/dev/null || true)"
  [ "$corner" = "srgb(0,0,170)" ] && break
  sleep 0.1
done
[ "$corner" = "srgb(0,0,170)" ] || fail "the result screen's background is $corner, not the blue"
[ "$(grep -vc "^#" "$folder/SCORES.TXT")" = 1 ] || fail "the first game was not counted"

xdotool key Return
again="$(window_named '^Seaward$' 'second game window')"
sleep 0.3
[ "$(geometry "$again")" = 1280x1024 ] || fail "the next game opened at $(geometry "$again"), not fullscreen"
# Each program starts the next in the same process; the game played again keeps its options.
played_as="$(tr '\0' ' ' <"/proc/$game_pid/cmdline")"
for option in --mute "--scale 2" --fullscreen; do
  [[ "$played_as" == *" $option"* ]] || fail "played again as: $played_as"
done
quit_game "$again"
result="$(window_named 'game over' 'second result window')"
[ "$(grep -vc "^#" "$folder/SCORES.TXT")" = 2 ] || fail "the game played again was not counted"
quit_result

# Started with --fullscreen and left it with F11: the result screen follows the player, not
# the command line.
start_game --mute --scale 2 --fullscreen
third="$(window_named '^Seaward$' 'game window started fullscreen')"
geometry_becomes "$third" 1280x1024 "--fullscreen opened the game at"
xdotool key --delay 0 F11
geometry_becomes "$third" 640x480 "F11 left the game at"
quit_game "$third"
result="$(window_named 'game over' 'result window after fullscreen was left')"
sleep 0.3
[ "$(geometry "$result")" = 640x480 ] ||
  fail "the result screen opened at $(geometry "$result"), not as the game was left"
quit_result
echo "played, saw the result, played again and quit: $(tr '\n' ';' <"$folder/SCORES.TXT")"
