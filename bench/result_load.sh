#!/usr/bin/env bash
# What the result screen costs while it waits for the player under a virtual display: the
# share of one core, the resident memory and the threads, measured from /proc.
# Usage: result_load.sh SEAWARD_RESULT DATA_DIR [SECONDS] [fullscreen]
set -euo pipefail
result="$(realpath "$1")"
data="$2"
seconds="${3:-10}"
mode="${4:-window}"
work="$(mktemp -d)"
# shellcheck source=../tests/support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tests/support/xvfb.sh"
need_tools Xvfb xdotool
cp "$data/IMAGES.MVT" "$work/"
printf '"TEST"\r\n 3000          1             3 \r\n\x1a' >"$work/DATA.TXT"
printf ' 1 \r\n\x1a' >"$work/CHK.GME"
mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
keep=""
[ "$mode" = fullscreen ] && keep=$'--fullscreen\n'

start_xvfb 1920x1280

(cd "$work" && SEAWARD_PLAY_AGAIN="$keep" exec "$result") >"$work/log" 2>&1 &
game_pid=$!
for _ in $(seq 300); do
  xdotool search --onlyvisible --name 'game over' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name 'game over' >/dev/null 2>&1 ||
  { echo "no result window: $(cat "$work/log")" >&2; exit 1; }
sleep 2  # past the first drawing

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
gl="$(grep -c -i -E 'libGL|llvmpipe|libLLVM' "/proc/$game_pid/maps" || true)"
kill -0 "$game_pid" 2>/dev/null || { echo "the result screen ended during the measurement" >&2; exit 1; }
awk -v c="$((c1 - c0))" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v rss="$rss" -v hwm="$hwm" \
  -v th="$threads" -v gl="$gl" -v mode="$mode" 'BEGIN {
    printf "result screen (%s): cpu %.2f %% of a core, resident %.1f MB (peak %.1f MB), %d threads, %d GL mappings\n",
      mode, 100 * c / hz / (t1 - t0), rss / 1024, hwm / 1024, th, gl }'
