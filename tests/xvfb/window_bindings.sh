#!/usr/bin/env bash
# The game's keys bound elsewhere in settings.ini, in the real window under Xvfb: the bound
# keys type the game's characters, the default keys of the actions moved type nothing, and the
# presses make the same events as the default keys do; the start card lists the keys as
# bound; a binding that clashes with a window key is refused and named.
# Usage: window_bindings.sh SEAWARD DATA_DIR CAPTURE_CHECK   (exit 77: skipped)
set -euo pipefail
# shellcheck source=../support/window_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/window_session.sh"
start_window_test "$1" "$2" "$3" Xvfb xdotool import convert compare

start_xvfb 1920x1280
mkdir -p "$XDG_CONFIG_HOME/seaward"
settings="$XDG_CONFIG_HOME/seaward/settings.ini"

# Plays the presses and prints the characters that reached the game, in order.
play() {
  local name="$1"
  shift
  setup_dir "$work/$name"
  window_seaward --data-dir "$work/$name" --mute --scale 5 --integer-scale --no-start-card \
    --record "$work/$name.keys" --state "$work/$name.json" >"$work/$name.log" 2>&1 &
  game_pid=$!
  focus_window '^Seaward' "$work/$name.log"
  sleep 1.5
  for key in "$@"; do
    xdotool key --delay 0 "$key"
    sleep 0.25
  done
  game_ends 0 "$name" "$work/$name.log"
  grep -q '"outcome":"handed-over"' "$work/$name.json" || fail "$name did not give up: $(cat "$work/$name.json")"
  sed -n 's/^[0-9]* //p' "$work/$name.keys" | grep -v '^end$' | tr '\n' ,
}

# The defaults: 4 6 8 2, S and Q as capitals, space.
defaults="$(play defaults 4 6 8 2 shift+s space shift+q)"
[ "$defaults" = "4,6,8,2,S,space,Q," ] || fail "the default keys typed $defaults"

printf '[keys]\nleft = A\nright = D\nup = W\ndown = X\nstop = Z\nfire = J\ngive-up = K\n' >"$settings"
# The keys the actions left (4, space, S) type nothing now.
bound="$(play bound a 4 d w x space z shift+s j k)"
[ "$bound" = "$defaults" ] || fail "the bound keys typed $bound, the defaults $defaults"
"$seaward" --headless --data-dir "$work/bound" --keys "$work/bound.keys" --state "$work/again.json"
state_of() { sed "s|$work/[a-z]*/|DIR/|g" "$1"; }
[ "$(state_of "$work/bound.json")" = "$(state_of "$work/again.json")" ] ||
  fail "the bound keys' game replayed to another state"

# The start card lists the keys as bound.
setup_dir "$work/card"
window_seaward --data-dir "$work/card" --mute --scale 5 --integer-scale >"$work/card.log" 2>&1 &
game_pid=$!
focus_window '^Seaward' "$work/card.log"
sleep 1.5
capture card card-bound
kill "$game_pid"
wait "$game_pid" || true
game_pid=""

# A game key on a window key is refused and stays on its default.
printf '[keys]\nfire = F1\nleft = Escape\n' >"$settings"
setup_dir "$work/clash"
window_seaward --data-dir "$work/clash" --mute --scale 5 --integer-scale --no-start-card \
  >"$work/clash.log" 2>&1 &
game_pid=$!
focus_window '^Seaward' "$work/clash.log"
sleep 0.5
kill "$game_pid"
wait "$game_pid" || true
game_pid=""
grep -q "fire = F1 is the window's help key; fire stays on Space" "$work/clash.log" ||
  fail "the clash was not named: $(cat "$work/clash.log")"
grep -q "left = Escape is a key the window keeps; left stays on 4" "$work/clash.log" ||
  fail "the clash with Escape was not named: $(cat "$work/clash.log")"
[ "$(cat "$settings")" = "$(printf '[keys]\nfire = F1\nleft = Escape')" ] || fail "the refused keys were written over"
echo "bound keys typed what the defaults type: $bound"
