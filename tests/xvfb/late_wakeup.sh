#!/usr/bin/env bash
# A message sent to a window just destroyed (SDL's late wake-up) does not end a window
# program; any other error on it still does, through Xlib's own handler.
# Usage: late_wakeup.sh CHECK   (exit 77: skipped)
set -euo pipefail
check="$1"

work="$(mktemp -d)"
# shellcheck source=../support/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
need_tools Xvfb
start_xvfb 640x480
# The display libraries keep what they allocate until exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

for when in sendevent atquit; do
  status=0
  "$check" "$when" >"$work/$when.out" 2>&1 || status=$?
  [ "$status" = 0 ] && grep -q alive "$work/$when.out" ||
    fail "a late wake-up ($when) ended the program (status $status): $(cat "$work/$when.out")"
done

status=0
"$check" other >"$work/other.out" 2>&1 || status=$?
[ "$status" != 0 ] && ! grep -q alive "$work/other.out" && grep -q BadWindow "$work/other.out" ||
  fail "another error on the gone window was forgiven too (status $status): $(cat "$work/other.out")"
echo "ok"
