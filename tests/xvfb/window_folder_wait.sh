#!/usr/bin/env bash
# A game in the window ending while another process holds the folder's lock says so in the
# window after two seconds (the folder, the holder's process, that nothing is lost) and
# stays alive: a first close only asks, the game hands over once the lock is free. Closed
# twice, it quits and says on the terminal that the game was not kept, leaving the folder's
# files as they were.
# Usage: window_folder_wait.sh SEAWARD DATA_DIR CAPTURE_CHECK   (exit 77: skipped)
set -euo pipefail
# shellcheck source=../support/window_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/window_session.sh"
start_window_test "$1" "$2" "$3" Xvfb xdotool xprop openbox import flock

holder=""
let_go() {
  # flock(1) holds the lock in itself and in the command it runs.
  [ -n "$holder" ] && { pkill -P "$holder" 2>/dev/null || true; kill "$holder" 2>/dev/null || true; }
  holder=""
}
trap 'let_go; xvfb_cleanup' EXIT
start_xvfb 1920x1280
start_openbox
printf '1 Q\n' >"$work/give-up.txt"

# wait_game NAME: starts a game in its own folder that gives up at once, while the lock is
# held, and waits for the window to say so.
wait_game() {
  setup_dir "$work/$1"
  printf '#!/bin/sh\necho handed >"$PWD/handed"\n' >"$work/$1/MORVANTE"
  flock "$work/$1/.seaward.lock" sleep 300 &
  holder=$!
  for _ in $(seq 100); do flock -n "$work/$1/.seaward.lock" true 2>/dev/null || break; sleep 0.05; done
  window_seaward --data-dir "$work/$1" --mute --scale 5 --integer-scale --no-start-card \
    --keys "$work/give-up.txt" >"$work/$1.log" 2>&1 &
  game_pid=$!
  focus_window '^Seaward' "$work/$1.log"
  title_is "Seaward (waiting for the folder: nothing is lost)" 30
  said="waiting for the folder $work/$1: its lock .seaward.lock is held by process $holder (flock); nothing is lost meanwhile"
  grep -qF "seaward: $said" "$work/$1.log" || fail "$1: the terminal was not told: $(cat "$work/$1.log")"
  capture_soon "$1-waiting" folder-wait "$said"
}
close_window() { xdotool windowactivate --sync "$window" 2>/dev/null || true; xdotool key --delay 0 alt+F4; }
# After a first close: the window, still there, says what a second close does.
asks_once_more() {
  for _ in $(seq 30); do
    kill -0 "$game_pid" 2>/dev/null || fail "$1: one close ended the wait: $(cat "$work/$1.log")"
    ( capture "$1-closing" folder-wait-closing "$said" ) >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  # Which side lost it: the close, or the picture after it.
  grep -qF "close the window once more" "$work/$1.log" ||
    fail "$1: the game never heard the close: $(cat "$work/$1.log" "$work/openbox.log")"
  capture "$1-closing" folder-wait-closing "$said"
}

# Closed once, it keeps waiting; freed, the game is kept and handed over.
wait_game kept
close_window
asks_once_more kept
[ ! -e "$work/kept/CHK.GME" ] || fail "the game wrote its result under another's lock"
let_go
game_ends 0 "the freed game" "$work/kept.log"
[ -e "$work/kept/handed" ] || fail "the freed game did not hand over: $(cat "$work/kept.log")"
grep -q '^ 0 ' "$work/kept/DATA.TXT" || fail "DATA.TXT holds no score: $(cat -v "$work/kept/DATA.TXT")"

# Closed twice, it quits, says so, and the folder's files stay as they were.
wait_game quit
before="$(sha256sum "$work/quit/DATA.TXT")"
close_window
asks_once_more quit
close_window
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
game_ends 1 "closed twice, the game" "$work/quit.log"
grep -qF "seaward: the window was closed while $said; this game was not kept" "$work/quit.log" ||
  fail "the quit was not said: $(cat "$work/quit.log")"
[ "$(sha256sum "$work/quit/DATA.TXT")" = "$before" ] && [ ! -e "$work/quit/CHK.GME" ] &&
  [ ! -e "$work/quit/handed" ] || fail "a game quit while waiting left files: $(ls "$work/quit")"
echo "the wait was said in the window and on the terminal; one close waits on, two quit unkept"
