#!/usr/bin/env bash
# The result screen's real window under Xvfb: it draws the page in whole-pixel blocks with the
# look the game handed over; F12 saves that picture in the pictures folder; F11 fills the
# screen and is kept in the settings, Alt+Enter comes back without starting a game; W plays
# the best replay, which leaves DATA.TXT, CHK.GME and SCORES.TXT as they were; Enter plays
# again with the same options, and Esc quits.
# Usage: result_window.sh SEAWARD_RESULT DATA_DIR CAPTURE_CHECK   (exit 77: skipped)
set -euo pipefail
result="$(realpath "$1")"
data="$(realpath "$2")"
check="$(realpath "$3")"

work="$(mktemp -d)"
# shellcheck source=../support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
need_tools Xvfb xdotool import convert compare sha256sum
for f in IMAGES.MVT MORVANTE.TXT; do
  [ -f "$data/$f" ] || { echo "no packed $data/$f" >&2; exit 1; }
done
start_xvfb 1920x1280
folder="$work/folder"
mkdir -p "$folder/replays" "$XDG_CONFIG_HOME"
cp "$data/IMAGES.MVT" "$data/MORVANTE.TXT" "$folder/"
printf '"CAPTAIN"\r\n 3000          1             3 \r\n\x1a' >"$folder/DATA.TXT"
printf ' 1 \r\n\x1a' >"$folder/CHK.GME"
printf '300 1 -1 OLD\n' >"$folder/SCORES.TXT"
printf '# a game played in the window\n1 Q\n' \
  >"$folder/replays/seaward-2026-12-24-090500-score-0-level-1.txt"
printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# start_result [OPTION]: the options the game hands over, with one more.
start_result() {
  local keep=$'--scale\n5\n--integer-scale\n--mute\n'
  [ $# -gt 0 ] && keep+="$1"$'\n'
  (cd "$folder" && SEAWARD_PLAY_AGAIN="$keep" exec "$result") >>"$work/result.log" 2>&1 &
  game_pid=$!
  window=""
  # A minute: a loaded machine can take that long to start a program and map its window.
  for _ in $(seq 600); do
    window="$(xdotool search --onlyvisible --name 'game over' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no result window appeared: $(cat "$work/result.log")"
}
settings() { { grep -m1 "^$1 = " "$XDG_CONFIG_HOME/seaward/settings.ini" 2>/dev/null || true; } | cut -d' ' -f3; }
# A setting once it has the value, or fails.
settings_become() {
  for _ in $(seq 50); do [ "$(settings "$1")" = "$2" ] && return 0; sleep 0.1; done
  fail "$3: $1 is '$(settings "$1")' in the settings, not $2"
}
geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}'; }
still_result() {
  [ "$(cat "/proc/$game_pid/comm" 2>/dev/null)" = seaward-result ] || fail "$1: the result screen is gone"
}

start_result
sleep 0.5
import -window "$window" "$work/window.png"
[ "$("$check" runs "$work/window.png" "$work/window-320.png")" = "5 6" ] ||
  fail "the window does not show the page in 5x6 blocks"
# The counted game is kept before the screen shows.
[ "$(grep -v '^#' "$folder/SCORES.TXT")" = $'300 1 -1 OLD\n3000 1 3 CAPTAIN' ] ||
  fail "SCORES.TXT: $(cat "$folder/SCORES.TXT")"

xdotool key --delay 0 F12
shot=""
for _ in $(seq 50); do
  shot="$(find "$HOME/Bilder/Seaward" -name 'seaward-*.png' 2>/dev/null | head -1 || true)"
  [ -n "$shot" ] && break
  sleep 0.1
done
[ -n "$shot" ] || fail "F12 saved no screenshot in the pictures folder: $(cat "$work/result.log")"
[ "$("$check" runs "$shot" "$work/shot-320.png")" = "5 6" ] || fail "the screenshot is not 5x6 blocks"
[ "$(compare -metric AE "$work/window-320.png" "$work/shot-320.png" null: 2>&1 || true)" = 0 ] ||
  fail "the screenshot is not the picture the window shows"
grep -q "screenshot $shot" "$work/result.log" || fail "the screenshot was not named: $(cat "$work/result.log")"

xdotool key --delay 0 F11
for _ in $(seq 50); do [ "$(geometry)" = 1920x1280 ] && break; sleep 0.1; done
[ "$(geometry)" = 1920x1280 ] || fail "F11 made the window $(geometry), not the screen"
settings_become fullscreen yes F11
xdotool key --delay 0 alt+Return
for _ in $(seq 50); do [ "$(geometry)" != 1920x1280 ] && break; sleep 0.1; done
[ "$(geometry)" != 1920x1280 ] || fail "Alt+Enter did not leave fullscreen"
settings_become fullscreen no Alt+Enter
sleep 0.3
still_result "Alt+Enter"

before="$(sha256sum "$folder/DATA.TXT" "$folder/SCORES.TXT")"
xdotool key --delay 0 w
replay=""
for _ in $(seq 100); do
  # seaward becomes seaward-window for a run with a window, in the same process.
  replay="$(pgrep -P "$game_pid" -x 'seaward|seaward-window' || true)"
  [ -n "$replay" ] && break
  sleep 0.05
done
[ -n "$replay" ] || fail "W started no replay: $(cat "$work/result.log")"
# While seaward becomes seaward-window its command line reads empty for a moment.
ran_as() { tr '\0' ' ' <"/proc/$replay/cmdline" 2>/dev/null || true; }
for _ in $(seq 100); do
  ran_as | grep -q -- "--replay $folder/replays/seaward-2026-12-24-090500-score-0-level-1.txt" && break
  sleep 0.05
done
ran_as | grep -q -- "--replay $folder/replays/seaward-2026-12-24-090500-score-0-level-1.txt" ||
  fail "the replay ran as $(ran_as)"
# Any key ends a replay; it ends by itself too, at its Q.
for _ in $(seq 300); do
  kill -0 "$replay" 2>/dev/null || break
  xdotool key --delay 0 space 2>/dev/null || true
  sleep 0.1
done
kill -0 "$replay" 2>/dev/null && fail "the replay did not end"
still_result "after the replay"
[ "$(sha256sum "$folder/DATA.TXT" "$folder/SCORES.TXT")" = "$before" ] || fail "the replay wrote the game's files"
[ ! -e "$folder/CHK.GME" ] || fail "the replay wrote CHK.GME"

xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --delay 0 Escape
game_ends 0 "Esc" "$work/result.log"
[ -n "$(settings x)" ] && [ -n "$(settings width)" ] || fail "the window's place was not kept"

# A game that was fullscreen hands that over; left windowed here, the next game is too.
# Enter plays again: the game takes this process's place with the options handed over.
start_result --fullscreen
for _ in $(seq 50); do [ "$(geometry)" = 1920x1280 ] && break; sleep 0.1; done
[ "$(geometry)" = 1920x1280 ] || fail "a fullscreen game's result opened at $(geometry)"
xdotool key --delay 0 alt+Return
settings_become fullscreen no "Alt+Enter after a fullscreen game"
xdotool key --delay 0 Return
for _ in $(seq 100); do
  case "$(cat "/proc/$game_pid/comm" 2>/dev/null)" in seaward | seaward-window) break ;; esac
  sleep 0.05
done
args="$(tr '\0' ' ' 2>/dev/null <"/proc/$game_pid/cmdline")" ||
  fail "Enter played no game: $(cat "$work/result.log")"
[ "$args" = "$(dirname "$result")/seaward --scale 5 --integer-scale --mute " ] ||
  fail "played again as: $args"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "the result window: drawn in blocks, F12 saved $(basename "$shot"), F11 and Alt+Enter kept, a replay watched, Esc quit, Enter played again"
