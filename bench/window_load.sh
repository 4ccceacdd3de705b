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

# shellcheck source=proc_load.sh
. "$(dirname "${BASH_SOURCE[0]}")/proc_load.sh"
load="$(measure_load "$game_pid" "$seconds")" || exit 1
echo "$load"
