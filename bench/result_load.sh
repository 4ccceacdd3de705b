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

# shellcheck source=proc_load.sh
. "$(dirname "${BASH_SOURCE[0]}")/proc_load.sh"
load="$(measure_load "$game_pid" "$seconds")" || exit 1
gl="$(grep -c -i -E 'libGL|llvmpipe|libLLVM' "/proc/$game_pid/maps" || true)"
echo "result screen ($mode): $load, $gl GL mappings"
