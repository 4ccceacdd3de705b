#!/usr/bin/env bash
# Runs a test. One that skips because it needs root (it plays root over another user's
# folder) runs again as root through sudo when this user may use it without a password, and
# fails, saying what it needs, when not: such a test is never skipped in silence.
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
status=0
"$@" >"$out" 2>&1 || status=$?
if [ "$(id -u)" -ne 0 ] && grep -q "needs root" "$out"; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo -n --preserve-env -- "$@"
    exit $?
  fi
  # Not "[  SKIPPED ]", which CTest would take for a skip whatever the exit status.
  sed 's/\[  SKIPPED \]/[ NEEDS ROOT ]/' "$out"
  echo "this test needs root: run the tests as root, or as a user who may use sudo without a password" >&2
  exit 1
fi
cat "$out"
exit "$status"
