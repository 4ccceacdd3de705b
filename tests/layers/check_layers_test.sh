#!/usr/bin/env bash
# The include check passes on the tree as it is and refuses each planted include against
# the layers, naming the file and the way it runs.
# usage: check_layers_test.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
. "$source_dir/tests/support/script_checks.sh"
need_tools python3

check="$source_dir/scripts/check-layers"
out="$("$check" "$source_dir")" || fail "the tree as it is: $out"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# file to plant in | include planted | what the refusal says
cases=(
  'src/play/steering.cpp|run/run.h|up to src/run from src/play'
  'src/services/screen.cpp|game/game.h|up to src/game from src/services'
  'src/game/game.h|play/play.h|up to src/play from src/game'
  'src/hostiles/bombs.cpp|play/play.h|up to src/play from src/hostiles'
  'src/play/frame_loop.cpp|finale/finale.h|across to src/finale from src/play'
  'src/finale/dive.cpp|play/play.h|across to src/play from src/finale'
  'src/frontend/sdl/video.cpp|frontend/headless/headless_host.h|across to src/frontend/headless from src/frontend/sdl'
  'src/frontend/common/trace.cpp|frontend/autopilot/autopilot.h|across to src/frontend/autopilot from src/frontend/common'
  'src/run/run_game.cpp|frontend/common/trace.h|up to src/frontend/common from src/run'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include says <<<"$c"
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  cp -r "$source_dir/src" "$source_dir/tools" "$scratch/tree/"
  [ -f "$scratch/tree/$file" ] || fail "$file is not in the tree"
  printf '#include "%s"\n' "$include" >>"$scratch/tree/$file"
  if got="$("$check" "$scratch/tree")"; then
    fail "$include planted in $file passed"
  fi
  grep -qF "$file:" <<<"$got" || fail "$include in $file: the refusal does not name the file: $got"
  grep -qF "$says" <<<"$got" || fail "$include in $file: expected '$says', got: $got"
  [ "$(grep -c ': includes ' <<<"$got")" = 1 ] || fail "$include in $file: more than one refusal: $got"
done
echo "ok: ${#cases[@]} planted includes refused"
