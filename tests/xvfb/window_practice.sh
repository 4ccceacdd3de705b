#!/usr/bin/env bash
# Practice in the real window under Xvfb: under PRACTICE from a section, Backspace goes back
# five seconds with a notice, Q ends it; the keys it kept play the same practice headless;
# F7 on the start card practises instead of the game. No file of the folder changes.
# Usage: window_practice.sh SEAWARD DATA_DIR CAPTURE_CHECK   (exit 77: skipped)
set -euo pipefail
# shellcheck source=../support/window_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/window_session.sh"
start_window_test "$1" "$2" "$3" Xvfb xdotool import convert compare sha256sum

setup_dir "$work/play"
printf '1\r\n\x1a' >"$work/play/CHK.GME"
printf 'TEST\t100\t1\t0\n' >"$work/play/SCORES.TXT"
digests() { (cd "$work/play" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
digests >"$work/before.txt"
start_xvfb 1920x1280

window_seaward --practice --section 2 --data-dir "$work/play" --mute --scale 5 --integer-scale \
  --record "$work/kept.keys" --state "$work/window.json" >"$work/window.log" 2>&1 &
game_pid=$!
focus_window '^Seaward \(practice' "$work/window.log"
capture_soon banner practice
for key in 6 6 2 space; do
  xdotool key --delay 0 "$key"
  sleep 0.2
done
sleep 5.5
xdotool key --delay 0 BackSpace
capture_soon rewound practice "back 5 seconds"
for key in 8 4 S; do
  xdotool key --delay 0 "$key"
  sleep 0.2
done
press_until_gone Q
game_ends 0 "the practice" "$work/window.log"
grep -q '"message":"practice ended"' "$work/window.json" || fail "Q did not end it: $(cat "$work/window.json")"
grep -q '"shipsLeft":5' "$work/window.json" || fail "the ships ran out: $(cat "$work/window.json")"

# The kept keys, and Q where the window's ended, play the same practice headless.
reads="$(sed 's/.*"keyReads":\([0-9]*\).*/\1/' "$work/window.json")"
cp "$work/kept.keys" "$work/again.keys"
echo "$reads Q" >>"$work/again.keys"
"$seaward" --practice --section 2 --headless --data-dir "$work/play" --keys "$work/again.keys" \
  --state "$work/headless.json"
[ "$(cat "$work/window.json")" = "$(cat "$work/headless.json")" ] ||
  fail "the kept keys played another practice: $(cat "$work/window.json") vs $(cat "$work/headless.json")"
grep -Eq '^[0-9]+ 8$' "$work/kept.keys" || fail "the keys after the rewind were not kept: $(cat "$work/kept.keys")"

# F7 on the start card practises; Esc ends it.
window_seaward --data-dir "$work/play" --mute --scale 5 --integer-scale >"$work/card.log" 2>&1 &
game_pid=$!
focus_window '^Seaward' "$work/card.log"
capture_soon card card
xdotool key --delay 0 F7
title_is "Seaward (practice: Backspace goes back 5 s, Esc or Q ends it)"
capture_soon chosen practice
xdotool key --delay 0 Escape
game_ends 0 "the practice from the card" "$work/card.log"

digests >"$work/after.txt"
cmp -s "$work/before.txt" "$work/after.txt" || fail "practice changed the folder: $(diff "$work/before.txt" "$work/after.txt")"
echo "practice in the window: $(cat "$work/window.json")"
