# Sourced by the scripts that drive a real window: a virtual display of our own, a window
# manager on it when asked, and the cleanup of them and the game. The caller sets $work first.
# shellcheck source=script_checks.sh
. "$(dirname "${BASH_SOURCE[0]}")/script_checks.sh"

xvfb_pid=""
wm_pid=""
game_pid=""
xvfb_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap xvfb_cleanup EXIT

# start_xvfb WIDTHxHEIGHT: Xvfb names a free display, so tests can run side by side.
# -noreset: by default the server starts over whenever its last client leaves, and a program
# connecting just then (the next game, as the last xdotool quits) is turned away and finds
# no display. A desktop never empties like that; its window manager stays.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || skip "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
  export DISPLAY=":$(head -1 "$work/display")"
  unset WAYLAND_DISPLAY
  export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
  # The game keeps settings, pictures and a player's folder under the home: a home of the
  # test's own (unless the caller made one), so nothing of the machine's is read or written.
  case "${HOME:-}" in "$work"/*) ;; *) export HOME="$work/home" ;; esac
  case "${XDG_CONFIG_HOME:-}" in "$work"/*) ;; *) export XDG_CONFIG_HOME="$HOME/.config" ;; esac
  case "${XDG_DATA_HOME:-}" in "$work"/*) ;; *) export XDG_DATA_HOME="$HOME/.local/share" ;; esac
  unset XDG_PICTURES_DIR
  mkdir -p "$HOME"
}

# openbox looking after the display start_xvfb made, once it says it does.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

# game_ends STATUS WHAT [LOG]: waits for the game, which must end with STATUS, else fails
# naming WHAT and showing LOG.
game_ends() {
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" = "$1" ] || fail "$2 ended with status $status, not $1${3:+: $(cat "$3")}"
}
