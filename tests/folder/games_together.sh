#!/usr/bin/env bash
# Games ending together in one folder with the real result screen as the main program:
# ROUNDS rounds of 2, 4 and 8 games at once, each with a score of its own, as root in a
# folder of root's and as nobody in a folder of nobody's. Every game must be counted in
# SCORES.TXT exactly once, and each game's result screen must show its own score.
# With "kills", one game of each round (the game, or the result screen it became) is
# killed at a random moment: then no game may be counted twice, and every game not killed
# must still be counted once and shown on its own screen; a next result screen counts what
# the killed one left. Prints one line of figures per size and runner.
# Usage: games_together.sh SEAWARD DATA_DIR ROUNDS [SIZES] [kills]   (exit 77: skipped)
set -euo pipefail
game="$1"
data="$2"
rounds="$3"
sizes="${4:-2 4 8}"
kills="${5:-}"
# shellcheck source=../support/folder_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/folder_session.sh"
[ -x "$(dirname "$game")/seaward-result" ] || skip "no seaward-result beside $game"
start_folder_test together "to play as root and as nobody"
need_tools runuser
own_build_tree

# Eight games of distinct scores: the autopilot's game, given up at eight readings.
mkdir "$work/alone"
cp "$data/IMAGES.MVT" "$data/MORVANTE.TXT" "$work/alone/"
printf '"TOGETHER"\r\n\x1a' >"$work/alone/DATA.TXT"
"$game" --headless --data-dir "$work/alone" --autopilot --campaigns 1 \
  --main-program /bin/true --record "$work/autopilot.keys" >/dev/null 2>&1 ||
  fail "the autopilot's game could not be recorded"
scores=()
reading=40
while [ "${#scores[@]}" -lt 8 ] && [ "$reading" -lt 2700 ]; do
  keys="$work/candidate.keys"
  { grep -v '^#' "$work/autopilot.keys" | awk -v r="$reading" '$1 < r'; echo "$reading Q"; } >"$keys"
  printf '"TOGETHER"\r\n\x1a' >"$work/alone/DATA.TXT"
  "$game" --headless --data-dir "$work/alone" --keys "$keys" --main-program /bin/true ||
    fail "a game alone failed"
  score="$(sed -n 2p "$work/alone/DATA.TXT" | awk '{print $1}')"
  if [[ " ${scores[*]} " != *" $score "* ]]; then
    mv "$keys" "$work/game-${#scores[@]}.keys"
    scores+=("$score")
  fi
  reading=$((reading + 97))
done
[ "${#scores[@]}" = 8 ] || fail "no eight distinct scores: ${scores[*]}"
echo "scores of the eight games: ${scores[*]}"

# One folder laid out as the player's folder is: the data, a DATA.TXT and MORVANTE as a
# link to the result screen; the runner's own.
folder() {
  mkdir -p "$1"
  cp "$data/IMAGES.MVT" "$data/MORVANTE.TXT" "$1/"
  printf '"TOGETHER"\r\n\x1a' >"$1/DATA.TXT"
  ln -s "$work/tree/seaward-result" "$1/MORVANTE"
  [ "$2" = root ] || chown -R -h nobody:nogroup "$1"
}
as() { if [ "$1" = root ]; then shift; "$@"; else shift; runuser -u nobody -- "$@"; fi; }
# The same in this process, so that a kill of its id reaches the game and its result screen.
as_exec() { if [ "$1" = root ]; then shift; exec "$@"; else shift; exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; fi; }

# One round: n games at once; notes games played, counted, counted twice, lost, and
# screens that showed another game's score.
round() {
  local who="$1" n="$2" r="$3" dir="$work/$1-$2-$3" pids=() i victim=-1
  folder "$dir" "$who"
  for ((i = 0; i < n; i++)); do
    if [ -n "$kills" ]; then
      (as_exec "$who" "$game" --headless --data-dir "$dir" --keys "$work/game-$i.keys" \
        >"$dir.out-$i" 2>"$dir.err-$i") &
    else
      as "$who" "$game" --headless --data-dir "$dir" --keys "$work/game-$i.keys" \
        >"$dir.out-$i" 2>"$dir.err-$i" &
    fi
    pids+=($!)
  done
  if [ -n "$kills" ]; then
    victim=$((RANDOM % n))
    sleep "0.0$((RANDOM % 10))$((RANDOM % 10))"
    kill -KILL "${pids[$victim]}" 2>/dev/null || true
  fi
  local failed=0 wrong=0 counted=0 twice=0 lost=0
  for ((i = 0; i < n; i++)); do
    if ! wait "${pids[$i]}" 2>/dev/null; then [ "$i" = "$victim" ] || failed=$((failed + 1)); fi
    [ "$i" = "$victim" ] || grep -q "^Game over. Score ${scores[$i]}," "$dir.out-$i" || wrong=$((wrong + 1))
  done
  # What a killed result screen left is counted by the next one.
  [ -z "$kills" ] || (cd "$dir" && as "$who" "$work/tree/seaward-result" >/dev/null 2>&1) || true
  for ((i = 0; i < n; i++)); do
    local c
    c="$(grep -c "^${scores[$i]} " "$dir/SCORES.TXT" 2>/dev/null || true)"
    c="${c:-0}"
    [ "$c" -ge 1 ] && counted=$((counted + 1))
    [ "$c" -gt 1 ] && twice=$((twice + 1))
    [ "$c" = 0 ] && [ "$i" != "$victim" ] && lost=$((lost + 1))
  done
  echo "$who $n $n $counted $twice $lost $wrong $failed" >>"$work/tally"
  if [ "$lost$twice$wrong$failed" != 0000 ]; then
    { echo "round $who $n $r (killed: $victim):"; cat "$dir/SCORES.TXT" "$dir".err-* 2>/dev/null | head -20; } >>"$work/faults"
  fi
  rm -rf "$dir" "$dir".out-* "$dir".err-*
}

: >"$work/tally"
: >"$work/faults"
for who in root nobody; do
  for n in $sizes; do
    for ((r = 0; r < rounds; r++)); do
      [ "$(jobs -rp | wc -l)" -lt 3 ] || wait -n || true
      round "$who" "$n" "$r" &
    done
    wait
  done
done
bad=0
for who in root nobody; do
  for n in $sizes; do
    awk -v w="$who" -v n="$n" -v r="$rounds" '$1 == w && $2 == n {
        p += $3; c += $4; t += $5; l += $6; s += $7; f += $8 }
      END { printf "%s, %d at once, %d rounds%s: %d games played, %d counted, %d counted twice, %d lost%s, %d screens of another game, %d failed\n", w, n, r, k ? " with a kill each" : "", p, c, t, l, k ? " of those not killed" : "", s, f }' k="$kills" "$work/tally"
  done
done
awk '{ if ($5 + $6 + $7 + $8 > 0) bad = 1 } END { exit bad }' "$work/tally" ||
  fail "games ending together were not each counted once: $(head -30 "$work/faults")"
