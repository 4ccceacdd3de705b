#!/usr/bin/env bash
# The game's manual page is made from the tables --help and the key cards come from: every
# option --help names and every window key is in it, and man reads it without a warning.
# Usage: manual_lists_everything.sh SEAWARD_MANPAGE TEMPLATE SEAWARD
set -euo pipefail
manpage="$1"
template="$2"
seaward="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

"$manpage" "$template" "$work/seaward.6"
grep -q '@[A-Z_]*@' "$work/seaward.6" && fail "a table was not filled in: $(grep '@[A-Z_]*@' "$work/seaward.6")"
missing=()
for option in $("$seaward" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "${option//-/\\-}" "$work/seaward.6" || missing+=("$option")
done
for key in F1 F2 F3 F4 F5 F6 F7 F11 F12 Esc space arrows joystick; do
  grep -qw -- "$key" "$work/seaward.6" || missing+=("$key")
done
[ "${#missing[@]}" = 0 ] || fail "the manual page leaves out ${missing[*]}"
if command -v man >/dev/null; then
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/seaward.6" 2>&1 >/dev/null || true)"
  [ -z "$warnings" ] || fail "man warns: $warnings"
fi
echo "the manual page names all $("$seaward" --help | grep -o -- '--[a-z][a-z-]*' | sort -u | wc -l) options"
