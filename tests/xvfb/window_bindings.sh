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

# Plays the presses and prints the characters that reached the game, in order. A press is
# a list of keys of which only the last types: those before it type nothing, and reach the
# game with it, in its reading. A key typed while the game builds a screen is lost (the
# keyboard is held off meanwhile), so a press is made again until the game has taken it;
# the last press, the give-up, until the game is gone.
play() {
  local name="$1" taken=0 keys
  shift
  setup_dir "$work/$name"
  window_seaward --data-dir "$work/$name" --mute --scale 5 --integer-scale --no-start-card \
    --record "$work/$name.keys" --state "$work/$name.json" >"$work/$name.log" 2>&1 &
  game_pid=$!
  focus_window '^Seaward' "$work/$name.log"
  typed() { grep -c '^[0-9]' "$work/$name.keys" || true; }
  while [ $# -gt 1 ]; do
    read -ra keys <<<"$1"
    for _ in $(seq 10); do
      xdotool key --delay 0 "${keys[@]}"
      # Two seconds: longer than a screen takes to build.
      for _ in $(seq 40); do [ "$(typed)" -gt "$taken" ] && break 2; sleep 0.05; done
    done
    [ "$(typed)" -gt "$taken" ] || fail "$name: $1 never reached the game: $(cat "$work/$name.log")"
    taken="$(typed)"
    shift
  done
  press_until_gone "$1"
  game_ends 0 "$name" "$work/$name.log"
  grep -q '"outcome":"handed-over"' "$work/$name.json" || fail "$name did not give up: $(cat "$work/$name.json")"
  sed -n 's/^[0-9]* //p' "$work/$name.keys" | grep -v '^end$' | tr '\n' ,
}

# The defaults: 4 6 8 2, S and Q as capitals, space.
defaults="$(play defaults 4 6 8 2 shift+s space shift+q)"
[ "$defaults" = "4,6,8,2,S,space,Q," ] || fail "the default keys typed $defaults"

printf '[keys]\nleft = A\nright = D\nup = W\ndown = X\nstop = Z\nfire = J\ngive-up = K\n' >"$settings"
# The keys the actions left (4, space, S) type nothing now.
bound="$(play bound a '4 d' w x 'space z' 'shift+s j' k)"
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
capture_soon card card-bound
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
for _ in $(seq 100); do grep -q "left stays on 4" "$work/clash.log" && break; sleep 0.05; done
kill "$game_pid"
wait "$game_pid" || true
game_pid=""
grep -q "fire = F1 is the window's help key; fire stays on Space" "$work/clash.log" ||
  fail "the clash was not named: $(cat "$work/clash.log")"
grep -q "left = Escape is a key the window keeps; left stays on 4" "$work/clash.log" ||
  fail "the clash with Escape was not named: $(cat "$work/clash.log")"
[ "$(cat "$settings")" = "$(printf '[keys]\nfire = F1\nleft = Escape')" ] || fail "the refused keys were written over"
echo "bound keys typed what the defaults type: $bound"
