#!/usr/bin/env bash
# Where the window opens, under a real window manager (openbox) that frames it: ten starts
# leave it where it was; a window kept from a large display opens whole on an 800x600 one,
# its title bar in reach; fullscreen fills the display it is on, and leaving it gives back
# the window as it was.
# Usage: window_place.sh SEAWARD DATA_DIR CAPTURE_CHECK   (exit 77: skipped)
set -euo pipefail
# shellcheck source=../support/window_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/window_session.sh"
start_window_test "$1" "$2" "$3" Xvfb xdotool xwininfo xprop openbox import

stop_display() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait "$wm_pid" "$xvfb_pid" 2>/dev/null || true
  wm_pid="" xvfb_pid=""
}
trap 'stop_display; xvfb_cleanup' EXIT

# A display of SIZE with openbox looking after it, once it says it does.
start_display() {
  start_xvfb "$1"
  start_openbox
}

setting() { sed -n "s/^$1 = //p" "$XDG_CONFIG_HOME/seaward/settings.ini" | head -1; }

# The frame as X has it: "X Y W H", the window manager's borders included.
frame() {
  local info ext
  info="$(xwininfo -id "$window")"
  ext="$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)"
  read -r left right top bottom <<<"${ext:-0 0 0 0}"
  local x y w h
  x="$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")"
  y="$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")"
  w="$(awk '/Width:/ {print $2}' <<<"$info")"
  h="$(awk '/Height:/ {print $2}' <<<"$info")"
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# Starts a short run on work/NAME and waits until it holds its last picture.
start_run() {
  local name="$1"
  shift
  setup_dir "$work/$name"
  window_seaward --data-dir "$work/$name" --mute --no-start-card --max-reads 20 "$@" \
    >"$work/$name.log" 2>&1 &
  game_pid=$!
  focus_window '^Seaward' "$work/$name.log"
  title_is "Seaward (stopped: Escape or close to quit)" 60
}
end_run() {
  xdotool key --delay 0 Escape 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  # Under a full load SDL's wake-up message now and then reaches a window just closed, and
  # Xlib ends the process for it after the run is over; that start is played again.
  if [ "$status" = 1 ] && grep -q 'X_SendEvent' "$work/$1.log"; then
    echo "note: $1 ended on an X error as its window closed: $(head -1 "$work/$1.log")"
    return 1
  fi
  [ "$status" = 0 ] || fail "the run $1 ended with status $status: $(cat "$work/$1.log")"
}
# Whether "X Y W H" lies wholly inside a display of WxH.
inside() {
  read -r x y w h <<<"$1"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "${2%x*}" ] && [ $((y + h)) -le "${2#*x}" ]
}

# 1. Ten starts on 1920x1080: the frame stays where the first put it, and so does the place
# kept in the settings.
start_display 1920x1080
places=()
for i in $(seq 10); do
  start_run "start$i"
  place="$(frame)"
  end_run "start$i" || { start_run "start$i" && place="$(frame)" && end_run "start$i"; }
  places+=("$place")
  kept="$(setting x) $(setting y)"
  [ "$i" = 1 ] && first_kept="$kept"
  [ "$kept" = "$first_kept" ] || fail "start $i kept the place $kept, the first $first_kept"
done
for i in $(seq 10); do
  [ "${places[$((i - 1))]}" = "${places[0]}" ] ||
    fail "start $i framed the window at ${places[$((i - 1))]}, the first at ${places[0]}"
done
read -r fx fy _ <<<"${places[0]}"
[ "$first_kept" = "$fx $fy" ] || fail "the place kept, $first_kept, is not the frame's, $fx $fy"
echo "ten starts framed the window at ${places[0]}"

# A window the player moved opens where it was moved to.
start_run moved
xdotool windowmove --sync "$window" 300 200 2>/dev/null || true
sleep 0.3
moved="$(frame)"
end_run moved || fail "the run moved ended on an X error"
start_run after-move
[ "$(frame)" = "$moved" ] || fail "a window moved to $moved opened at $(frame)"
end_run after-move || fail "the run after-move ended on an X error"
stop_display

# 2. A window kept at 1300x500 far right on a large display, started on an 800x600 one,
# opens whole: the size shrunk and the place moved no further than needed.
sed -i -e 's/^width = .*/width = 1300/' -e 's/^height = .*/height = 500/' \
  -e 's/^x = .*/x = 1500/' -e 's/^y = .*/y = 300/' "$XDG_CONFIG_HOME/seaward/settings.ini"
start_display 800x600
start_run small
small="$(frame)"
inside "$small" 800x600 || fail "the window opened at $small, not whole on 800x600"
read -r _ _ sw sh <<<"$small"
[ "$sw" -ge 790 ] && [ "$sh" -ge 500 ] || fail "the window shrank more than it needed to: $small"
import -window root "$work/small-display.png"
# 3. F11 fills this display; leaving it gives back the window as it was.
xdotool key --delay 0 F11
for _ in $(seq 50); do [ "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')" = 800x600 ] && break; sleep 0.1; done
[ "$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')" = 800x600 ] ||
  fail "fullscreen did not fill the 800x600 display"
xdotool key --delay 0 F11
for _ in $(seq 50); do [ "$(frame)" = "$small" ] && break; sleep 0.1; done
[ "$(frame)" = "$small" ] || fail "leaving fullscreen gave $(frame), not $small"
end_run small || fail "the run small ended on an X error"
start_run small-again
[ "$(frame)" = "$small" ] || fail "the next start on 800x600 opened at $(frame), not $small"
end_run small-again || fail "the run small-again ended on an X error"
echo "a window kept at 1300x500 opened whole on 800x600 at $small"
${SEAWARD_CAPTURES:+cp "$work/small-display.png" "$SEAWARD_CAPTURES/window-800x600.png"}
