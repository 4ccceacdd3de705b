# Sourced by the scripts that play in a real window: their start, folders to play in, the
# game started, its window found, captures read; and xvfb.sh's display.
# shellcheck source=xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# start_window_test SEAWARD DATA_DIR CAPTURE_CHECK TOOL...: the script's arguments as
# $seaward, $data (the packed assets) and $check, a $work folder removed at the end, and a
# skip unless every tool the script drives is installed.
start_window_test() {
  seaward="$1"
  data="$2"
  check="$3"
  shift 3
  work="$(mktemp -d)"
  need_tools "$@"
  local f
  for f in IMAGES.MVT MORVANTE.TXT; do
    # The build always packs them: their absence is a fault, not a reason to skip.
    [ -f "$data/$f" ] || { echo "no packed $data/$f" >&2; exit 1; }
  done
}

setup_dir() {
  mkdir -p "$1"
  cp "$data/IMAGES.MVT" "$data/MORVANTE.TXT" "$1/"
  printf '"TEST"\r\n\x1a' >"$1/DATA.TXT"
  # The main program the game hands over to when it is over.
  printf '#!/bin/sh\nexit 0\n' >"$1/MORVANTE"
  chmod +x "$1/MORVANTE"
}

# The desktop libraries (D-Bus, OpenGL drivers) keep allocations to the end, which a leak
# check would blame on the game; the headless runs keep the check.
window_seaward() {
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$seaward" "$@"
}

# Waits for a visible window whose title matches $1 and gives it the focus; $2 is the log.
focus_window() {
  window=""
  for _ in $(seq 300); do
    window="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no window \"$1\" appeared: $(cat "$2")"
}

# Presses $1 until the game is gone, for up to a minute: a key typed while the game builds a
# screen is lost (the keyboard is held off meanwhile), and a loaded machine moves those moments.
press_until_gone() {
  for _ in $(seq 240); do
    kill -0 "$game_pid" 2>/dev/null || return 0
    xdotool key --delay 0 "$1" 2>/dev/null || true
    sleep 0.25
  done
  fail "$1 did not end the game"
}

# Waits for the window's title to become $1, for up to $2 seconds (10).
title_is() {
  for _ in $(seq $((${2:-10} * 20))); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "the title never became \"$1\" (it is \"$(xdotool getwindowname "$window" 2>/dev/null)\")"
}

# A capture of the window, decoded: every page pixel a block of 5 columns by 6 rows, and the
# overlay named (or none; a notice with its text as $3) over the 320x200 picture.
capture() {
  import -window "$window" "$work/$1.png"
  local blocks
  blocks="$("$check" runs "$work/$1.png" "$work/$1-320.png")" || fail "$1: the capture is not whole blocks"
  [ "$blocks" = "5 6" ] || fail "$1: blocks of $blocks, not 5 by 6"
  [ "$2" = none ] || "$check" overlay "$2" "$work/$1-320.png" ${3:+"$3"} || fail "$1 does not show the $2 ${3:-}"
}

# The same, tried again for a while: for what shows a moment after a key (a notice).
capture_soon() {
  for try in $(seq 30); do
    ( capture "$@" ) >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  capture "$@"
}
