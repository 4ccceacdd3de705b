#!/usr/bin/env bash
# What the window costs while the game plays at the default pace under a virtual display:
# the share of one core, the resident memory and the threads, measured from /proc.
# Usage: window_load.sh SEAWARD DATA_DIR [SECONDS] [seaward options...]
set -euo pipefail
seaward="$1"
data="$2"
seconds="${3:-10}"
shift $(( $# >= 3 ? 3 : 2 ))
work="$(mktemp -d)"
# shellcheck source=../tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tests/support/xvfb.sh"
need_tools Xvfb xdotool
cp "$data/IMAGES.MVT" "$data/MORVANTE.TXT" "$work/"
printf '"TEST"\r\n\x1a' >"$work/DATA.TXT"
printf '#!/bin/sh\nexit 0\n' >"$work/MORVANTE"
chmod +x "$work/MORVANTE"
# The ship stopped at once lives long enough to measure; the rest of the sea moves on.
printf '1 S\n' >"$work/keys.txt"

start_xvfb 1920x1280

"$seaward" --data-dir "$work" --keys "$work/keys.txt" "$@" >"$work/log" 2>&1 &
game_pid=$!
for _ in $(seq 300); do
  xdotool search --onlyvisible --name '^Seaward' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 2  # past start-up and the first screen

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz="$(getconf CLK_TCK)"
t0="$(date +%s.%N)"
c0="$(ticks)"
sleep "$seconds"
c1="$(ticks)"
t1="$(date +%s.%N)"
rss="$(awk '/^VmRSS/ {print $2}' "/proc/$game_pid/status")"
hwm="$(awk '/^VmHWM/ {print $2}' "/proc/$game_pid/status")"
threads="$(awk '/^Threads/ {print $2}' "/proc/$game_pid/status")"
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended during the measurement" >&2; exit 1; }
awk -v c="$((c1 - c0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v rss="$rss" -v hwm="$hwm" \
  -v th="$threads" 'BEGIN {
    printf "cpu %.2f %% of a core, resident %.1f MB (peak %.1f MB), %d threads\n",
      100 * c / hz / (t1 - t0), rss / 1024, hwm / 1024, th }'
