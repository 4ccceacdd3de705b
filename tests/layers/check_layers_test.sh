#!/usr/bin/env bash
# The include check passes on the tree as it is and refuses each planted include against
# the layers, naming the file and the way it runs; also a platform's header outside its
# folders and an include that belongs to no layer.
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
  # A platform's headers outside its folders, spelled each way.
  'src/play/steering.cpp|<SDL.h>|header <SDL.h> outside'
  'src/frontend/common/trace.cpp|<SDL2/SDL_events.h>|header <SDL2/SDL_events.h> outside'
  'tools/assets/check.cpp|<SDL_syswm.h>|header <SDL_syswm.h> outside'
  'src/frontend/sdl/video.cpp|<emscripten.h>|header <emscripten.h> outside'
  'src/frontend/headless/headless_host.cpp|<emscripten/html5.h>|header <emscripten/html5.h> outside'
  'src/finale/cavern.cpp|SDL.h|SDL.h, which belongs to no layer'
  # The project's own files that belong to no layer, and a layer spelled between < and >.
  'src/finale/cavern.cpp|support/temp_files.h|support/temp_files.h, which belongs to no layer'
  'src/frontend/common/trace.cpp|../../../tests/support/temp_files.h|which belongs to no layer'
  'src/services/screen.cpp|<support/fixture_assets.h>|support/fixture_assets.h, which belongs to no layer'
  'src/services/screen.cpp|<game/game.h>|game/game.h, up to src/game from src/services'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include says <<<"$c"
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  cp -r "$source_dir/src" "$source_dir/tools" "$scratch/tree/"
  [ -f "$scratch/tree/$file" ] || fail "$file is not in the tree"
  case "$include" in
    '<'*) printf '#include %s\n' "$include" >>"$scratch/tree/$file" ;;
    *) printf '#include "%s"\n' "$include" >>"$scratch/tree/$file" ;;
  esac
  if got="$("$check" "$scratch/tree")"; then
    fail "$include planted in $file passed"
  fi
  grep -qF "$file:" <<<"$got" || fail "$include in $file: the refusal does not name the file: $got"
  grep -qF "$says" <<<"$got" || fail "$include in $file: expected '$says', got: $got"
  [ "$(grep -c ': includes ' <<<"$got")" = 1 ] || fail "$include in $file: more than one refusal: $got"
done
echo "ok: ${#cases[@]} planted includes refused"
